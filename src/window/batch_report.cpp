/*
 * Turns a batch's outcome records into the texts of its files and its status line: a CSV report
 * with one line per failed address and per picture, a list of addresses to run again, and one-line
 * summaries. Every caption comes from gbk_text, so the results are GBK Text like the addresses
 * they hold. csv_line joins fields through csv_field and ends each line with CR LF.
 * outcome_report_csv is the header line plus outcome_report_lines, which can also be appended on
 * its own to a report kept current through a batch. failed_address_list is built on
 * failed_addresses, so both give the same order and the same single listing of each address.
 */
#include "window/batch_report.h"

#include <set>

#include "base/gbk_text.h"

namespace qinghe {

namespace {

// The 类型 column's word for the kind of worker; a value outside the enum gives an empty field.
Text kind_text(AddressKind kind) {
    switch (kind) {
        case AddressKind::Item: return gbk_text("宝贝");
        case AddressKind::Picture: return gbk_text("图片");
        case AddressKind::Package: return gbk_text("数据包");
    }
    return {};
}

// The 结果 column's word; Failed is also written on the line of an address that failed itself.
Text result_text(PictureState result) {
    switch (result) {
        case PictureState::Saved: return gbk_text("已保存");
        case PictureState::Skipped: return gbk_text("已存在");
        case PictureState::Failed: return gbk_text("失败");
    }
    return {};
}

// A field as spreadsheets read it. GBK's second bytes are never a comma, a
// quote or a line break, so looking at single bytes is safe.
Text csv_field(std::string_view field) {
    // A field with none of the four special bytes goes out unchanged; otherwise it is wrapped in
    // quotes with every inner quote doubled, e.g. a"b becomes "a""b".
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) return Text(field);
    Text out = "\"";
    for (char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

// Joins the fields with commas, each one through csv_field, and ends the line with CR LF; an empty
// list gives only the line break.
Text csv_line(std::initializer_list<std::string_view> fields) {
    Text line;
    bool first = true;
    for (std::string_view field : fields) {
        if (!first) line += ',';
        line += csv_field(field);
        first = false;
    }
    return line + "\r\n";
}

std::string_view inside_folder(std::string_view file, std::string_view folder) {
    if (!folder.empty() && file.substr(0, folder.size()) == folder) {
        file.remove_prefix(folder.size());
    }
    return file;
}

}  // namespace

Text outcome_report_file_name() { return gbk_text("淘图报告.csv"); }

Text failed_list_file_name() { return gbk_text("失败地址.txt"); }

// The 原因 column's text; an HTTP status is joined to its number, e.g. 404 gives HTTP状态404, and None
// gives an empty field.
Text failure_text(const Failure& failure) {
    switch (failure.reason) {
        case FailureReason::None: return {};
        case FailureReason::HttpStatus:
            return join_text({gbk_text("HTTP状态"), std::to_string(failure.http_status)});
        case FailureReason::TimedOut: return gbk_text("超时");
        case FailureReason::Broken: return gbk_text("连接中断");
        case FailureReason::NoConnection: return gbk_text("无法连接");
        case FailureReason::Refused: return gbk_text("地址被拒绝");
        case FailureReason::TooManyRedirects: return gbk_text("重定向过多");
        case FailureReason::TooLarge: return gbk_text("文件过大");
        case FailureReason::NotAPicture: return gbk_text("不是图片");
        case FailureReason::Blocked: return gbk_text("被拦截");
        case FailureReason::EmptyAnswer: return gbk_text("页面为空");
        case FailureReason::NoItem: return gbk_text("页面中没有宝贝信息");
        case FailureReason::NotRead: return gbk_text("无法读取");
        case FailureReason::NotWritten: return gbk_text("无法写入");
        case FailureReason::Stopped: return gbk_text("已停止");
        case FailureReason::Other: return gbk_text("其他错误");
    }
    return {};
}

Text outcome_report_csv(const std::vector<AddressRecord>& records, std::string_view batch_folder) {
    return csv_line({gbk_text("序号"), gbk_text("类型"), gbk_text("地址"), gbk_text("图片地址"),
                     gbk_text("结果"), gbk_text("原因"), gbk_text("文件")}) +
           outcome_report_lines(records, batch_folder);
}

// Per address, the line of its own failure comes first, then one line per picture in recording
// order; an address with neither gives no line. Number, kind and address repeat on each of its
// lines.
Text outcome_report_lines(const std::vector<AddressRecord>& records,
                          std::string_view batch_folder) {
    Text csv;
    for (const AddressRecord& record : records) {
        const Text number = std::to_string(record.index);
        const Text kind = kind_text(record.kind);
        if (record.failure.failed()) {
            csv += csv_line({number, kind, record.address, "", result_text(PictureState::Failed),
                             failure_text(record.failure), ""});
        }
        for (const PictureRecord& picture : record.pictures) {
            csv += csv_line({number, kind, record.address, picture.address,
                             result_text(picture.result), failure_text(picture.failure),
                             inside_folder(picture.file, batch_folder)});
        }
    }
    return csv;
}

// The set lets only the first sight of an address through, so the list keeps batch order with no
// repeats; empty addresses, as kept for an index that was never begun, are left out.
std::vector<Text> failed_addresses(const std::vector<AddressRecord>& records) {
    std::vector<Text> out;
    std::set<Text> listed;
    auto add = [&](const Text& address) {
        if (!address.empty() && listed.insert(address).second) out.push_back(address);
    };
    for (const AddressRecord& record : records) {
        // Running the address again redoes its pictures too.
        if (record.failure.failed()) {
            add(record.address);
            continue;
        }
        for (const PictureRecord& picture : record.pictures) {
            if (picture.result == PictureState::Failed) add(picture.address);
        }
    }
    return out;
}

// Each address on a line of its own ending in CR LF; when nothing failed the text is empty.
Text failed_address_list(const std::vector<AddressRecord>& records) {
    Text list;
    for (const Text& address : failed_addresses(records)) list += address + "\r\n";
    return list;
}

// The six counts in the order of OutcomeCounts' fields, each set between fixed GBK words.
Text outcome_summary_text(const OutcomeCounts& counts) {
    return join_text({gbk_text("共"), std::to_string(counts.addresses), gbk_text("个地址（宝贝"),
                      std::to_string(counts.items), gbk_text("个），地址失败"),
                      std::to_string(counts.addresses_failed), gbk_text("个；图片新保存"),
                      std::to_string(counts.pictures_saved), gbk_text("个，已存在"),
                      std::to_string(counts.pictures_skipped), gbk_text("个，失败"),
                      std::to_string(counts.pictures_failed), gbk_text("个")});
}

// Empty when nothing failed; otherwise a leading comma and the total of failed addresses and
// failed pictures, e.g. 1 address and 2 pictures give ，失败3个.
Text failed_count_suffix(const OutcomeCounts& counts) {
    if (!counts.any_failed()) return {};
    return join_text({gbk_text("，失败"), std::to_string(counts.failures()), gbk_text("个")});
}

}  // namespace qinghe

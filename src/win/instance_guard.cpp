#include "win/instance_guard.h"

#include "base/encoding.h"
#include "base/user_identity.h"
#include "desktop/desktop_texts.h"
#include "win/desktop_frame.h"
#include "win/win_text.h"

namespace qinghe::win {

namespace {
constexpr wchar_t kRegistryKey[] = L"Software\\Qinghe\\qinghe-taotu";
// The running copy may still be creating its window; the second copy looks
// for this long before it gives up asking.
constexpr int kAskForMs = 2000;
constexpr int kAskEveryMs = 50;
constexpr UINT kSendTimeoutMs = 2000;
constexpr size_t kDigestLength = 12;

HWND published_window(const std::wstring& name) {
    DWORD value = 0;
    DWORD size = sizeof(value);
    if (RegGetValueW(HKEY_CURRENT_USER, kRegistryKey, name.c_str(), RRF_RT_REG_DWORD, nullptr,
                     &value, &size) != ERROR_SUCCESS)
        return nullptr;
    // Window handles are 32-bit values on 64-bit Windows as well.
    return reinterpret_cast<HWND>(static_cast<ULONG_PTR>(value));
}

}  // namespace

std::wstring default_instance_name() {
    const std::string digest = md5_hex(desktop::kWindowTitle).substr(0, kDigestLength);
    return widen(desktop::instance_name(user_identity(), digest));
}

InstanceGuard::InstanceGuard(std::wstring name) : m_name(std::move(name)) {}

InstanceGuard::~InstanceGuard() {
    if (m_published) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, kRegistryKey, 0, KEY_SET_VALUE, &key) ==
            ERROR_SUCCESS) {
            RegDeleteValueW(key, m_name.c_str());
            RegCloseKey(key);
        }
    }
    if (m_event) CloseHandle(m_event);
}

bool InstanceGuard::claim(const std::vector<desktop::InstanceRequest>& requests) {
    // "Local\": one guard per logon session; the name holds the user as well.
    const std::wstring event_name = L"Local\\" + m_name;
    m_event = CreateEventW(nullptr, TRUE, FALSE, event_name.c_str());
    if (m_event && GetLastError() != ERROR_ALREADY_EXISTS) return true;
    if (m_event) {
        CloseHandle(m_event);
        m_event = nullptr;
    }
    send_to_running_copy(requests);
    return false;
}

void InstanceGuard::publish_window(HWND window) {
    const DWORD value = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(window));
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kRegistryKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return;  // without it the guard still holds; only the raise is lost
    RegSetValueExW(key, m_name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                   sizeof(value));
    RegCloseKey(key);
    m_published = window;
}

bool InstanceGuard::send_to_running_copy(const std::vector<desktop::InstanceRequest>& requests) {
    const std::string data = desktop::encode_instance_requests(requests);
    for (int waited = 0; waited < kAskForMs; waited += kAskEveryMs) {
        HWND window = published_window(m_name);
        if (window && IsWindow(window)) {
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            // The running copy may take the foreground from this one.
            AllowSetForegroundWindow(process);
            COPYDATASTRUCT copy{};
            copy.dwData = kInstanceRequestTag;
            copy.cbData = static_cast<DWORD>(data.size());
            copy.lpData = const_cast<char*>(data.data());
            DWORD_PTR result = 0;
            if (SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy),
                                    SMTO_ABORTIFHUNG, kSendTimeoutMs, &result) &&
                result == TRUE)
                return true;
        }
        Sleep(kAskEveryMs);
    }
    return false;
}

}  // namespace qinghe::win

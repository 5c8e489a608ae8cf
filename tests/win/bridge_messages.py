#!/usr/bin/env python3
"""Messages of the browser extension for the Windows desktop tests under Wine,
made from the same 2025 Taobao item as the browser end-to-end test.

  bridge_messages.py pictures FOLDER   writes the item's pictures under FOLDER/<path>
                                       and prints the hosts they come from
  bridge_messages.py page              a framed page message, as the browser sends it
  bridge_messages.py list              a framed address list message
  bridge_messages.py ping              a framed ping
  bridge_messages.py reply             reads framed replies on stdin, prints them as lines
  bridge_messages.py expect list       prints the list's addresses, one a line
  bridge_messages.py check SAVE        checks the item's folder under SAVE: gallery and SKU
                                       pictures, description pictures, the record file
"""
import json
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "browser"))
import browser_e2e as e2e  # noqa: E402

ITEM = e2e.TAOBAO
PICTURES = ITEM["gallery"] + ITEM["sku"] + ITEM["desc"]
LIST = ["https://item.taobao.com/item.htm?id=800000600601",
        "https://detail.tmall.com/item.htm?id=800000700701",
        "https://detail.1688.com/offer/710000800801.html"]


def rendered_page():
    """The page as the browser holds it once its script drew the gallery and
    the description (what the extension sends is the rendered page)."""
    drawn = '<div class="PicGallery--root--3x1zYfH">'
    for u in ITEM["gallery"]:
        drawn += '<div class="thumbnailPic--QasTmWDm"><img src="%s_60x60q50.jpg_.webp"></div>' % u
    drawn += '</div><div class="Desc--root--1RTBsZ3"><div class="desc-root"><div class="descV8-container">'
    for u in ITEM["desc"]:
        drawn += ('<p><img data-src="%s" src="data:image/gif;base64,R0lGODlhAQABAAAAACw=" '
                  'class="lazyload"></p>' % u)
    drawn += "<p>手工编织，天然材料</p></div></div></div>"
    served = e2e.ice_page(ITEM, "青禾手作")
    container = '<div id="ice-container"></div>'
    assert container in served
    return served.replace(container, '<div id="ice-container">%s</div>' % drawn)


def framed(message):
    body = json.dumps(message, ensure_ascii=False).encode("utf-8")
    return struct.pack("<I", len(body)) + body


def split(address):
    rest = address.split("//", 1)[1]
    host, _, path = rest.partition("/")
    return host, "/" + path


def contents(folder, leave_out=()):
    found = []
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        if name not in leave_out:
            with open(os.path.join(folder, name), "rb") as f:
                found.append(f.read())
    return sorted(found)


def check(save):
    folders = [os.path.join(root, d) for root, dirs, _ in os.walk(save) for d in dirs
               if d == ITEM["id"] + "_青禾淘图"]
    if len(folders) != 1:
        return "%d folders of item %s under %s" % (len(folders), ITEM["id"], save)
    folder = folders[0]
    with open(os.path.join(folder, "淘图记录.txt"), "rb") as f:
        record = f.read()
    if b"https://item.taobao.com/item.htm?id=" + ITEM["id"].encode() not in record:
        return "the record file names no item address: %r" % record
    main_pictures = sorted(e2e.picture(a) for a in ITEM["gallery"] + ITEM["sku"])
    if contents(os.path.join(folder, "主图及属性图")) != main_pictures:
        return "the gallery and SKU pictures differ from those served"
    description = sorted(e2e.picture(a) for a in ITEM["desc"])
    if contents(os.path.join(folder, "宝贝描述"), ("详情.html",)) != description:
        return "the description pictures differ from those served"
    return None


def main():
    what = sys.argv[1]
    out = sys.stdout.buffer
    if what == "pictures":
        hosts = []
        for address in PICTURES:
            host, path = split(address)
            target = os.path.join(sys.argv[2], path.lstrip("/"))
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, "wb") as f:
                f.write(e2e.picture(address))
            if host not in hosts:
                hosts.append(host)
        print(" ".join(hosts))
    elif what == "page":
        out.write(framed({"type": "page", "url": e2e.page_address(ITEM).replace("http:", "https:"),
                          "html": rendered_page()}))
    elif what == "list":
        out.write(framed({"type": "list", "url": "https://shop66006.taobao.com/search.htm",
                          "mode": "replace", "items": LIST}))
    elif what == "ping":
        out.write(framed({"type": "ping"}))
    elif what == "reply":
        data = sys.stdin.buffer.read()
        while len(data) >= 4:
            (length,) = struct.unpack("<I", data[:4])
            print(data[4:4 + length].decode("utf-8"))
            data = data[4 + length:]
    elif what == "expect" and sys.argv[2] == "list":
        print("\n".join(LIST))
    elif what == "check":
        problem = check(sys.argv[2])
        if problem:
            print(problem)
            sys.exit(1)
    else:
        sys.exit(2)


if __name__ == "__main__":
    main()

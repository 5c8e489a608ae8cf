#!/usr/bin/env python3
"""End-to-end test of the browser road: headless Chromium with the installed
extension opens item pages of Taobao, Tmall and 1688 (the 2025 form, served on
127.0.0.1 under the marketplaces' host names), the test calls the extension's
sendTab through the DevTools protocol, the installed qinghe-taotu-bridge keeps
each page and starts the installed desktop program (offscreen), which
harvests it; the files on disk are checked. Then a shop list page drawn by
script goes through sendShopList to the bridge, the address list it hands over
is harvested by the headless runner, and its files are checked too.

    browser_e2e.py --build BUILD_DIR [--screenshots FOLDER] [--keep]

Exits 77 (skipped) with the reason when no Chromium is installed. Times of
each phase are printed at the end.
"""
import argparse
import base64
import csv
import glob
import hashlib
import io
import json
import os
import shutil
import signal
import socket
import ssl
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

SKIP = 77
CHROMIUM = "/usr/lib/chromium/chromium"
HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
EXTENSION_ID = open(os.path.join(SOURCE, "browser", "extension_id.txt")).read().strip()
HOST_NAME = "qinghe.taotu_bridge"
TIMES = []


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def took(what, since):
    TIMES.append((what, time.monotonic() - since))


# ---------------------------------------------------------------- the market

def picture(tag):
    """A small real PNG whose colour and text chunk come from the tag, so
    that every picture of the market differs from every other."""
    digest = hashlib.sha256(tag.encode()).digest()
    width = height = 24
    rows = b"".join(b"\x00" + digest[:3] * width for _ in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"tEXt", b"Comment\x00" + tag.encode()) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def img(host, path):
    return "http://%s%s" % (host, path)


TAOBAO = {
    "host": "item.taobao.com", "path": "/item.htm", "id": "800000600601",
    "title": "青禾手作 竹编收纳篮 2025款 藍色",
    "gallery": [img("img.alicdn.com", "/imgextra/i1/3900660066/O1CN01qhBasketA_!!3900660066.jpg"),
                img("img.alicdn.com", "/imgextra/i2/3900660066/O1CN01qhBasketB_!!3900660066.jpg")],
    "sku": [img("gw.alicdn.com", "/bao/uploaded/i3/3900660066/O1CN01qhSkuNatural_!!3900660066.jpg"),
            img("gw.alicdn.com", "/bao/uploaded/i4/3900660066/O1CN01qhSkuBrown_!!3900660066.jpg")],
    "desc": [img("img.alicdn.com", "/imgextra/i1/3900660066/O1CN01qhBasketDesc1_!!3900660066.jpg"),
             img("img.alicdn.com", "/imgextra/i2/3900660066/O1CN01qhBasketDesc2_!!3900660066.png")],
}
TMALL = {
    "host": "detail.tmall.com", "path": "/item.htm", "id": "800000700701",
    "title": "青禾电器 静音电热水壶 1.7升",
    "gallery": [img("img.alicdn.com", "/imgextra/i1/2201177000007/O1CN01qhKettleA_!!2201177000007.jpg"),
                img("img.alicdn.com", "/imgextra/i2/2201177000007/O1CN01qhKettleB_!!2201177000007.jpg"),
                img("img.alicdn.com", "/imgextra/i3/2201177000007/O1CN01qhKettleC_!!2201177000007.jpg")],
    "sku": [img("gw.alicdn.com", "/bao/uploaded/i1/2201177000007/O1CN01qhSkuWhite_!!2201177000007.jpg")],
    "desc": [img("img.alicdn.com", "/imgextra/i4/2201177000007/O1CN01qhKettleDesc1_!!2201177000007.jpg")],
}
ALI1688 = {
    "host": "detail.1688.com", "path": "/offer/710000800801.html", "id": "710000800801",
    "title": "青禾陶瓷 手绘马克杯 批发",
    "gallery": [img("cbu01.alicdn.com", "/img/ibank/O1CN01qhMugW_!!2209000800801-0-cib.jpg"),
                img("cbu01.alicdn.com", "/img/ibank/O1CN01qhMugX_!!2209000800801-0-cib.jpg")],
    "sku": [img("cbu01.alicdn.com", "/img/ibank/O1CN01qhMugSkuRed_!!2209000800801-0-cib.jpg"),
            img("cbu01.alicdn.com", "/img/ibank/O1CN01qhMugSkuBlue_!!2209000800801-0-cib.jpg")],
    "desc": [img("cbu01.alicdn.com", "/img/ibank/O1CN01qhMugDesc1_!!2209000800801-0-cib.jpg"),
             img("cbu01.alicdn.com", "/img/ibank/O1CN01qhMugDesc2_!!2209000800801-0-cib.jpg")],
}
ITEMS = [TAOBAO, TMALL, ALI1688]
SHOP_HOST = "shop66006.taobao.com"


def page_address(item):
    if item is ALI1688:
        return "http://%s%s" % (item["host"], item["path"])
    return "http://%s%s?spm=a1z10.1-c.w4004.1&id=%s&ns=1" % (item["host"], item["path"], item["id"])


# A script of the page draws the gallery and the description into the page,
# as today's pages do: the served HTML holds neither, the rendered page both.
RENDER = """<script>
(function () {
  var gallery = %s, description = %s;
  var html = '<div class="PicGallery--root--3x1zYfH">';
  gallery.forEach(function (u) { html += '<div class="thumbnailPic--QasTmWDm"><img src="' + u + '_60x60q50.jpg_.webp"></div>'; });
  html += '</div><div class="Desc--root--1RTBsZ3"><div class="desc-root"><div class="descV8-container">';
  description.forEach(function (u) { html += '<p><img data-src="' + u + '" src="data:image/gif;base64,R0lGODlhAQABAAAAACw=" class="lazyload"></p>'; });
  html += '<p>手工编织，天然材料</p></div></div></div>';
  document.getElementById('%s').innerHTML = html;
})();
</script>"""


def ice_page(item, seller):
    sku_values, skus, sku2info = [], [], {"0": {"price": {"priceText": "39.00"}, "quantity": "20"}}
    for n, address in enumerate(item["sku"]):
        sku_values.append({"vid": str(100 + n), "name": "款式%d" % (n + 1), "image": address})
        skus.append({"propPath": "1627207:%d" % (100 + n), "skuId": "5300000%d" % n})
        sku2info["5300000%d" % n] = {"price": {"priceText": "39.00"}, "quantity": "10"}
    data = {"appData": None, "loaderData": {"home": {"data": {"res": {
        "seller": {"sellerId": "3900660066", "shopName": seller, "sellerNick": seller},
        "item": {"itemId": item["id"], "title": item["title"], "images": item["gallery"],
                 "rootCategoryId": "50016349", "leafCategory": "50019780",
                 "pcADescUrl": "//market.m.taobao.com/app/detail-project/desc/index.html?id=%s"
                               "&descVersion=7.0&type=1&sellerType=C" % item["id"]},
        "skuBase": {"props": [{"pid": "1627207", "name": "颜色分类", "values": sku_values}],
                    "skus": skus},
        "skuCore": {"sku2info": sku2info},
        "componentsVO": {"priceVO": {"price": {"priceText": "39.00"}},
                         "deliveryVO": {"deliveryFromAddr": "浙江杭州"}}}}}},
        "routePath": "/home", "matchedIds": ["home"], "renderMode": "SSR", "revalidate": False}
    context = json.dumps(data, ensure_ascii=False, separators=(",", ":"))
    return ("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%s-淘宝网</title>\n"
            "</head>\n<body>\n<div id=\"ice-container\"></div>\n"
            "<script>!(function () {var a = window.__ICE_APP_CONTEXT__ || {};var b = %s;"
            "for (var k in a) {b[k] = a[k]}window.__ICE_APP_CONTEXT__=b;})();</script>\n%s\n"
            "</body>\n</html>\n" % (item["title"], context,
                                    RENDER % (json.dumps(item["gallery"]), json.dumps(item["desc"]),
                                              "ice-container")))


def offer_page(item):
    props = [{"fid": 3216, "prop": "颜色",
              "value": [{"name": "款%d" % (n + 1), "imageUrl": u} for n, u in enumerate(item["sku"])]}]
    infos = {"款%d" % (n + 1): {"specAttrs": "款%d" % (n + 1), "skuId": 5931000000 + n,
                                "price": "12.50", "canBookCount": 100, "saleCount": 1}
             for n in range(len(item["sku"]))}
    data = {"result": {"code": 200, "success": True, "data": {
        "Root": {"fields": {"dataJson": {
            "tempModel": {"offerId": int(item["id"]), "offerTitle": item["title"],
                          "sellerLoginId": "qinghetaoci", "companyName": "淄博青禾陶瓷有限公司"},
            "skuModel": {"skuProps": props, "skuInfoMap": infos, "skuPriceScale": "12.50"}}}},
        "gallery": {"fields": {"mainImage": item["gallery"], "offerImgList": item["gallery"],
                               "subject": item["title"]}},
        "mainPrice": {"fields": {"currentPrices": [{"price": "12.50", "beginAmount": 2}]}},
        "shippingServices": {"fields": {"location": "山东省淄博市"}},
        "description": {"fields": {"detailUrl": "http://itemcdn.tmall.com/1688offer/icoss%s" % item["id"]}}},
        "global": {"globalData": {"model": {"offerDetail": {
            "leafCategoryId": 125068008, "offerId": int(item["id"]), "subject": item["title"]}}}}}}
    context = json.dumps(data, ensure_ascii=False, separators=(",", ":"))
    return ("<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<meta name=\"od-version\" content=\"2024\">\n<title>%s - 阿里巴巴</title>\n"
            "<link rel=\"canonical\" href=\"https://detail.1688.com/offer/%s.html\">\n"
            "<script>window.contextPath=\"/offer\";</script>\n</head>\n<body>\n"
            "<div class=\"sk\"><div id=\"od-render\"></div></div>\n"
            "<script>window.context=(function(b,d){var c=b||{};for(var a in d){c[a]=d[a]}return c})"
            "(window.contextPath,%s);</script>\n%s\n</body>\n</html>\n"
            % (item["title"], item["id"], context,
               (RENDER % (json.dumps(item["gallery"]), json.dumps(item["desc"]), "od-render"))
               .replace("desc-root", "od-pc-offer-description")))


def shop_list_page():
    """A shop's item list drawn by script: the served HTML holds no item link.
    The list repeats an item, links a shop page and names the items in the
    marketplaces' link forms (scheme-relative, with spm, with a fragment)."""
    links = ["//item.taobao.com/item.htm?spm=a1z10.3-c.w4002.1&id=%s" % TAOBAO["id"],
             "//%s/category.htm" % SHOP_HOST,
             "https://detail.tmall.com/item.htm?id=%s&skuId=1#detail" % TMALL["id"],
             "//item.taobao.com/item.htm?id=%s" % TAOBAO["id"],
             "https://detail.1688.com/offer/%s.html?spm=b1" % ALI1688["id"]]
    script = ("<script>(function(){var links=%s;var html='';links.forEach(function(u,n){"
              "html+='<div class=\"item\"><a href=\"'+u+'\">宝贝'+n+'</a></div>';});"
              "document.getElementById('list').innerHTML=html;})();</script>" % json.dumps(links))
    return ("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>青禾小店 - 全部宝贝</title>\n"
            "</head>\n<body>\n<div id=\"list\"></div>\n%s\n</body>\n</html>\n" % script)


def expected_list():
    return ["https://item.taobao.com/item.htm?id=%s" % TAOBAO["id"],
            "https://detail.tmall.com/item.htm?id=%s" % TMALL["id"],
            "https://detail.1688.com/offer/%s.html" % ALI1688["id"]]


class Market(BaseHTTPRequestHandler):
    pages = {}

    def log_message(self, *args):
        pass

    def do_GET(self):
        host = self.headers.get("Host", "").split(":")[0]
        path = self.path.split("?")[0]
        body, kind = None, "text/html; charset=utf-8"
        if (host, path) in Market.pages:
            body = Market.pages[(host, path)].encode("utf-8")
        elif host.endswith("alicdn.com") and path[-4:] in (".jpg", ".png", ".gif", "webp"):
            body, kind = picture(host + path), "image/png"
        if body is None:
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


class QuietServer(ThreadingHTTPServer):
    # The program tries https on the routes too (scheme-relative addresses
    # of saved pages); those handshakes end in resets that need no trace.
    def handle_error(self, request, client_address):
        pass


TLS = os.path.join(SOURCE, "tests", "fixtures", "tls")


def start_market():
    Market.pages = {
        (TAOBAO["host"], TAOBAO["path"]): ice_page(TAOBAO, "青禾竹编小铺"),
        (TMALL["host"], TMALL["path"]): ice_page(TMALL, "青禾电器旗舰店").replace("-淘宝网", "-tmall.com天猫"),
        (ALI1688["host"], ALI1688["path"]): offer_page(ALI1688),
        (SHOP_HOST, "/search.htm"): shop_list_page(),
    }
    plain = QuietServer(("127.0.0.1", 0), Market)
    # The same market over https, with the tests' own authority: the
    # addresses the extension hands over are https addresses.
    secure = QuietServer(("127.0.0.1", 0), Market)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(TLS, "server.pem"), os.path.join(TLS, "server.key"))
    secure.socket = context.wrap_socket(secure.socket, server_side=True)
    for server in (plain, secure):
        threading.Thread(target=server.serve_forever, daemon=True).start()
    return plain.server_address[1], secure.server_address[1]


MARKET_HOSTS = ["item.taobao.com", "detail.tmall.com", "detail.1688.com", SHOP_HOST,
                "img.alicdn.com", "gw.alicdn.com", "cbu01.alicdn.com", "market.m.taobao.com",
                "itemcdn.tmall.com"]


# ------------------------------------------------------- DevTools over a pipe

class DevTools:
    """The DevTools protocol on --remote-debugging-pipe: JSON messages ended
    by a zero byte, written to the browser's fd 3 and read from its fd 4."""

    def __init__(self, write_fd, read_fd):
        self.write_fd, self.read_fd = write_fd, read_fd
        self.next_id = 0
        self.buffer = b""
        self.responses, self.events = {}, []

    def _pump(self, timeout):
        import select
        ready, _, _ = select.select([self.read_fd], [], [], timeout)
        if not ready:
            return
        data = os.read(self.read_fd, 1 << 20)
        if not data:
            fail("the browser closed the DevTools pipe")
        self.buffer += data
        while b"\0" in self.buffer:
            raw, self.buffer = self.buffer.split(b"\0", 1)
            message = json.loads(raw)
            if "id" in message:
                self.responses[message["id"]] = message
            else:
                self.events.append(message)

    def call(self, method, params=None, session=None, timeout=30):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self.write_fd, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while self.next_id not in self.responses:
            if time.monotonic() > deadline:
                fail("no answer to %s within %d s" % (method, timeout))
            self._pump(0.1)
        answer = self.responses.pop(self.next_id)
        if "error" in answer:
            fail("%s: %s" % (method, answer["error"]))
        return answer["result"]

    def wait_event(self, method, session=None, timeout=30):
        deadline = time.monotonic() + timeout
        while True:
            for n, event in enumerate(self.events):
                if event["method"] == method and (session is None or event.get("sessionId") == session):
                    return self.events.pop(n)
            if time.monotonic() > deadline:
                fail("no %s within %d s" % (method, timeout))
            self._pump(0.1)

    def evaluate(self, session, expression, timeout=60):
        result = self.call("Runtime.evaluate", {"expression": expression, "awaitPromise": True,
                                                "returnByValue": True}, session, timeout)
        if "exceptionDetails" in result:
            fail("evaluation failed: %s" % json.dumps(result["exceptionDetails"])[:500])
        return result["result"].get("value")


def start_browser(root, extension, env):
    to_browser = os.pipe()
    from_browser = os.pipe()
    rules = ", ".join("MAP %s:80 127.0.0.1:%d" % (h, env["_PORT"]) for h in MARKET_HOSTS)
    args = [CHROMIUM, "--headless=new", "--no-sandbox", "--no-first-run", "--disable-gpu",
            "--user-data-dir=" + os.path.join(root, "profile"),
            "--load-extension=" + extension, "--disable-extensions-except=" + extension,
            "--enable-logging=stderr", "--remote-debugging-pipe",
            "--host-resolver-rules=" + rules, "--window-size=1200,900", "about:blank"]
    log = os.open(os.path.join(root, "browser.log"), os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    actions = [(os.POSIX_SPAWN_DUP2, to_browser[0], 3), (os.POSIX_SPAWN_DUP2, from_browser[1], 4),
               (os.POSIX_SPAWN_DUP2, log, 1), (os.POSIX_SPAWN_DUP2, log, 2)]
    clean_env = {k: v for k, v in env.items() if not k.startswith("_")}
    pid = os.posix_spawn(CHROMIUM, args, clean_env, file_actions=actions)
    for fd in (to_browser[0], from_browser[1], log):
        os.close(fd)
    return pid, DevTools(to_browser[1], from_browser[0])


def attach(devtools, target_id):
    return devtools.call("Target.attachToTarget", {"targetId": target_id, "flatten": True})["sessionId"]


def service_worker(devtools, timeout=20):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for target in devtools.call("Target.getTargets")["targetInfos"]:
            if target["type"] == "service_worker" and EXTENSION_ID in target["url"]:
                return attach(devtools, target["targetId"])
        time.sleep(0.1)
    fail("the extension's service worker did not start (is the extension id %s?)" % EXTENSION_ID)


def open_page(devtools, url, width=1200, height=900):
    target = devtools.call("Target.createTarget", {"url": "about:blank"})["targetId"]
    session = attach(devtools, target)
    devtools.call("Page.enable", session=session)
    devtools.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False}, session)
    devtools.call("Page.navigate", {"url": url}, session)
    devtools.wait_event("Page.loadEventFired", session)
    return target, session


def tab_id(devtools, worker, url_start):
    return devtools.evaluate(worker, """(async () => {
        const tabs = await chrome.tabs.query({});
        const tab = tabs.find(t => t.url && t.url.startsWith(%s));
        return tab ? tab.id : null; })()""" % json.dumps(url_start))


def screenshot(devtools, session, path):
    data = devtools.call("Page.captureScreenshot", {"format": "png"}, session)["data"]
    with open(path, "wb") as out:
        out.write(base64.b64decode(data))


# ------------------------------------------------------------- files on disk

def item_folders(save, item):
    """The item folders whose main picture folder holds the item's gallery.
    (Folders are found by what they hold: a saved 1688 page's folder is
    named by the time, not by the offer id.)"""
    found = []
    for folder in glob.glob(os.path.join(save, "*", "*")):
        main = picture_bytes_in(os.path.join(folder, "主图及属性图"))
        if main and all(served(a) in main for a in item["gallery"]):
            found.append(folder)
    return found


def picture_bytes_in(folder):
    found = []
    for path in glob.glob(os.path.join(folder, "*")):
        if os.path.isfile(path) and path.rsplit(".", 1)[-1] in ("jpg", "png", "gif", "webp"):
            with open(path, "rb") as f:
                found.append(f.read())
    return found


def served(address):
    rest = address.split("//", 1)[1]
    return picture(rest)


def records_naming(save, title):
    """The CSV records (all data packages of all batches) whose title field
    is the title; the packages are GBK text."""
    count = 0
    for path in glob.glob(os.path.join(save, "*", "**", "*.csv"), recursive=True):
        if os.path.basename(path) == "淘图报告.csv":
            continue
        text = open(path, "rb").read().decode("gbk", errors="replace")
        for record in csv.reader(io.StringIO(text)):
            if title in record:
                count += 1
    return count


def harvest_problems(save, item, with_description):
    folders = item_folders(save, item)
    if len(folders) != 1:
        return "item %s: %d item folders" % (item["id"], len(folders))
    folder = folders[0]
    main = picture_bytes_in(os.path.join(folder, "主图及属性图"))
    for address in item["gallery"] + item["sku"]:
        if served(address) not in main:
            return "item %s: gallery or SKU picture %s missing" % (item["id"], address)
    if with_description:
        description = picture_bytes_in(os.path.join(folder, "宝贝描述"))
        for address in item["desc"]:
            if served(address) not in description:
                return "item %s: description picture %s missing" % (item["id"], address)
        if not os.path.isfile(os.path.join(folder, "宝贝描述", "详情.html")):
            return "item %s: 详情.html missing" % item["id"]
    records = records_naming(save, item["title"])
    if records != 1:
        return "item %s: %d CSV records" % (item["id"], records)
    return None


def wait_for_harvest(save, items, with_description, timeout=90):
    deadline = time.monotonic() + timeout
    while True:
        problems = [p for p in (harvest_problems(save, i, with_description) for i in items) if p]
        if not problems:
            return
        if time.monotonic() > deadline:
            listing = "\n".join(sorted(os.path.relpath(p, save) for p in
                                       glob.glob(os.path.join(save, "**"), recursive=True)))
            fail("; ".join(problems) + "\nsave folder:\n" + listing)
        time.sleep(0.3)


def folder_page(save, out_html):
    """An HTML view of the harvested batch folder, for the screenshot."""
    rows = []
    for folder in sorted(glob.glob(os.path.join(save, "*", "*"))):
        if not os.path.isdir(folder):
            continue
        cells = []
        for sub in ("主图及属性图", "宝贝描述"):
            for path in sorted(glob.glob(os.path.join(folder, sub, "*"))):
                if path.endswith((".jpg", ".png")):
                    cells.append('<figure><img src="file://%s"><figcaption>%s/%s</figcaption></figure>'
                                 % (path, sub, os.path.basename(path)))
        rows.append("<h2>%s</h2><div class=row>%s</div>" % (
            os.path.relpath(folder, save), "".join(cells)))
    with open(out_html, "w") as out:
        out.write("<!doctype html><meta charset=utf-8><style>body{font:14px 'WenQuanYi Micro Hei',"
                  "sans-serif;margin:16px}h2{font-size:15px;color:#2e8b57;margin:12px 0 4px}"
                  ".row{display:flex;flex-wrap:wrap;gap:8px}figure{margin:0;text-align:center}"
                  "img{width:64px;height:64px;border:1px solid #999;image-rendering:pixelated}"
                  "figcaption{font-size:11px;color:#555}::-webkit-scrollbar{display:none}</style><h1 style='font-size:18px'>"
                  "保存位置中的批次文件夹</h1>" + "".join(rows))


# ---------------------------------------------------------------- the phases

def install(build, root):
    started = time.monotonic()
    dest = os.path.join(root, "dest")
    env = dict(os.environ, DESTDIR=dest)
    subprocess.run(["cmake", "--install", build], env=env, check=True, stdout=subprocess.DEVNULL)
    prefix = None
    for line in open(os.path.join(build, "CMakeCache.txt")):
        if line.startswith("CMAKE_INSTALL_PREFIX:"):
            prefix = line.split("=", 1)[1].strip()
    tree = dest + prefix
    bridge = os.path.join(tree, "bin", "qinghe-taotu-bridge")
    for needed in (bridge, os.path.join(tree, "bin", "qinghe-taotu"),
                   os.path.join(tree, "bin", "qinghe-taotu-cli")):
        if not os.access(needed, os.X_OK):
            fail("not installed: " + needed)
    # The registration the install made for Chromium names the installed
    # bridge and our extension only.
    registered = json.load(open(os.path.join(dest, "etc/chromium/native-messaging-hosts",
                                             HOST_NAME + ".json")))
    if registered["path"] != os.path.join(prefix, "bin", "qinghe-taotu-bridge"):
        fail("the Chromium host manifest names " + registered["path"])
    if registered["allowed_origins"] != ["chrome-extension://%s/" % EXTENSION_ID]:
        fail("the Chromium host manifest allows %s" % registered["allowed_origins"])
    # With --user-data-dir Chromium reads host manifests from the profile:
    # the same manifest, naming the bridge where this install put it.
    hosts = os.path.join(root, "profile", "NativeMessagingHosts")
    os.makedirs(hosts)
    registered["path"] = bridge
    json.dump(registered, open(os.path.join(hosts, HOST_NAME + ".json"), "w"))
    took("install into a temporary root", started)
    return tree


def lock_pid(tmp):
    for lock in glob.glob(os.path.join(tmp, "qinghe-taotu-*.lock")):
        try:
            return int(open(lock).read().split()[0])
        except (ValueError, IndexError, OSError):
            pass
    return None


def stop_program(tmp):
    pid = lock_pid(tmp)
    if pid:
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        for _ in range(100):
            try:
                os.kill(pid, 0)
            except ProcessLookupError:
                break
            time.sleep(0.05)


class ChannelListener:
    """Stands in for the desktop program on the channel: takes what the
    bridge hands over."""

    def __init__(self, path):
        if os.path.exists(path):
            os.unlink(path)
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.bind(path)
        self.sock.listen(4)
        self.messages = []
        threading.Thread(target=self._serve, daemon=True).start()

    def _serve(self):
        while True:
            connection, _ = self.sock.accept()
            data = b""
            while True:
                chunk = connection.recv(65536)
                if not chunk:
                    break
                data += chunk
            connection.close()
            if data:
                self.messages.append(data.decode())

    def wait_for(self, count, timeout=10):
        """The bridge answers the extension once it has written a message;
        this thread may take it a moment later on a loaded machine."""
        deadline = time.monotonic() + timeout
        while len(self.messages) < count and time.monotonic() < deadline:
            time.sleep(0.05)
        return self.messages


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--screenshots")
    parser.add_argument("--keep", action="store_true")
    args = parser.parse_args()
    if not os.access(CHROMIUM, os.X_OK):
        print("SKIPPED: no Chromium at %s (install the Debian package chromium: "
              "scripts/install-deps.sh)" % CHROMIUM)
        return SKIP
    build = os.path.abspath(args.build)
    if not os.access(os.path.join(build, "src/app/qinghe-taotu"), os.X_OK):
        print("SKIPPED: the desktop program was not built (Qt 6 missing)")
        return SKIP

    total = time.monotonic()
    root = tempfile.mkdtemp(prefix="qinghe-browser-")
    for sub in ("home", "tmp", "profile"):
        os.makedirs(os.path.join(root, sub))
    pid = None
    try:
        tree = install(build, root)
        extension = os.path.join(tree, "share", "qinghe-taotu", "browser")
        port, tls_port = start_market()
        home, tmp = os.path.join(root, "home"), os.path.join(root, "tmp")
        routes = " ".join("%s:80:127.0.0.1:%d %s:443:127.0.0.1:%d" % (h, port, h, tls_port)
                          for h in MARKET_HOSTS)
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home, "TMPDIR": tmp,
               "LANG": "C.UTF-8", "QT_QPA_PLATFORM": "offscreen", "QINGHE_CONNECT_TO": routes,
               "_PORT": port}
        # A sanitizer build's programs keep their settings.
        for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS"):
            if name in os.environ:
                env[name] = os.environ[name]

        started = time.monotonic()
        pid, devtools = start_browser(root, extension, env)
        worker = service_worker(devtools)
        took("browser up, extension's worker present", started)

        # Item pages: each sent as the toolbar button and the menu entry send it.
        for item in ITEMS:
            target, session = open_page(devtools, page_address(item))
            tab = tab_id(devtools, worker, "http://%s/" % item["host"])
            started = time.monotonic()
            reply = devtools.evaluate(worker, "sendTab(%d)" % tab)
            took("sendTab %s (bridge%s)" % (item["host"], " starts the program" if item is TAOBAO else ""),
                 started)
            if not reply or not reply.get("ok") or reply.get("item") != item["id"]:
                fail("sendTab of %s answered %s\n%s" % (item["host"], reply,
                                                        open(os.path.join(root, "browser.log")).read()[-3000:]))
            item["target"] = target
        kept = sorted(os.listdir(os.path.join(home, ".local/share/qinghe-taotu/browser-pages")))
        if kept != ["1688-%s.html" % ALI1688["id"], "taobao-%s.html" % TAOBAO["id"],
                    "tmall-%s.html" % TMALL["id"]]:
            fail("the bridge's page folder holds %s" % kept)
        started = time.monotonic()
        wait_for_harvest(home, ITEMS, with_description=True)
        took("desktop program harvested the three pages", started)

        # A page that is no item page is refused by the extension itself.
        _, session = open_page(devtools, "http://%s/search.htm" % SHOP_HOST)
        shop_tab = tab_id(devtools, worker, "http://%s/" % SHOP_HOST)
        reply = devtools.evaluate(worker, "sendTab(%d)" % shop_tab)
        if reply.get("ok") or reply.get("error") != "not-item-page":
            fail("sendTab of a list page answered %s" % reply)

        if args.screenshots:
            os.makedirs(args.screenshots, exist_ok=True)
            view = os.path.join(root, "folder.html")
            folder_page(home, view)
            _, folder = open_page(devtools, "file://" + view, width=900, height=480)
            screenshot(devtools, folder, os.path.join(args.screenshots, "browser_harvest.png"))
            # The popup opened for the Taobao tab sends that page once more,
            # as the toolbar button does; so it comes after the folder view.
            taobao_tab = tab_id(devtools, worker, "http://item.taobao.com/")
            _, popup = open_page(devtools, "chrome-extension://%s/popup.html?tab=%d" % (EXTENSION_ID, taobao_tab),
                                 width=330, height=180)
            time.sleep(1.5)
            screenshot(devtools, popup, os.path.join(args.screenshots, "browser_popup.png"))

        # The shop list: the desktop program ends, a listener takes its place
        # on the channel, and the headless runner harvests what it was handed.
        stop_program(tmp)
        channel = ChannelListener(os.path.join(tmp, "qinghe-taotu-%d-v8" % os.getuid()))
        started = time.monotonic()
        reply = devtools.evaluate(worker, "sendShopList(%d)" % shop_tab)
        took("sendShopList", started)
        if not reply.get("ok") or reply.get("count") != 3:
            fail("sendShopList answered %s" % reply)
        expected = "addresses replace\n" + "".join(a + "\n" for a in expected_list())
        if channel.wait_for(1) != [expected]:
            fail("the bridge handed over %s, not %r" % (channel.messages, expected))
        # The same shop again extends the list instead of replacing it.
        reply = devtools.evaluate(worker, "sendShopList(%d)" % shop_tab)
        if len(channel.wait_for(2)) != 2 or not channel.messages[-1].startswith("addresses extend\n"):
            fail("a second list of the same shop was handed over as %r" % channel.messages[-1][:30])

        started = time.monotonic()
        listed = os.path.join(root, "list.txt")
        with open(listed, "w") as out:
            out.write(expected.split("\n", 1)[1])
        save = os.path.join(root, "listsave")
        os.makedirs(save)
        cli = [os.path.join(tree, "bin", "qinghe-taotu-cli"), "--save", save,
               "--cacert", os.path.join(TLS, "ca.pem"), listed]
        for route in routes.split():
            cli += ["--connect-to", route]
        run = subprocess.run(cli, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=dict(os.environ, HOME=home))
        if run.returncode != 0:
            fail("the headless runner ended with %d:\n%s" % (run.returncode, run.stdout.decode()[-2000:]))
        wait_for_harvest(save, ITEMS, with_description=False, timeout=5)
        took("headless runner harvested the shop list", started)
    finally:
        if pid:
            try:
                os.kill(pid, signal.SIGTERM)
                os.waitpid(pid, 0)
            except (ProcessLookupError, ChildProcessError):
                pass
        stop_program(os.path.join(root, "tmp"))
        if args.keep:
            print("kept: " + root)
        else:
            shutil.rmtree(root, ignore_errors=True)
    took("whole test", total)
    for what, seconds in TIMES:
        print("%6.2f s  %s" % (seconds, what))
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())

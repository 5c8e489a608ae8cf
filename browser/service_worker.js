// 青禾淘图助手: the service worker. It reads the rendered page of the tab the
// seller is on and hands it, or the item addresses a shop list shows, to the
// native messaging host qinghe-taotu-bridge, which passes them on to the
// desktop program. Everything a button, a menu entry or a test does goes
// through sendTab and sendShopList below.
'use strict';

const HOST = 'qinghe.taotu_bridge';
const NO_PROGRAM = '未找到青禾淘图，请先安装并启动';
const SEND_PAGE = '发送到青禾淘图';
const SEND_LIST = '发送本页宝贝地址';

// Item pages: the three marketplaces' item hosts and paths.
const ITEM_PAGES = [
  '*://item.taobao.com/item.htm*',
  '*://detail.tmall.com/item.htm*',
  '*://detail.1688.com/offer/*',
];
// Pages of a shop that show its items.
const LIST_PAGES = [
  '*://*.taobao.com/search.htm*',
  '*://*.taobao.com/category*',
  '*://*.taobao.com/',
  '*://*.tmall.com/search.htm*',
  '*://*.tmall.com/category*',
  '*://*.tmall.com/',
  '*://*.1688.com/page/offerlist*',
  '*://*.1688.com/page/*',
  '*://*.1688.com/',
];

function isItemPage(address) {
  try {
    const url = new URL(address);
    if (!/^https?:$/.test(url.protocol)) return false;
    if (url.hostname === 'item.taobao.com' || url.hostname === 'detail.tmall.com') {
      return url.pathname === '/item.htm' && /^\d{1,20}$/.test(url.searchParams.get('id') || '');
    }
    return url.hostname === 'detail.1688.com' && /^\/offer\/\d{1,20}\.html$/.test(url.pathname);
  } catch (e) {
    return false;
  }
}

// Runs in the page: its address and rendered HTML.
function readRenderedPage() {
  return { url: location.href, html: document.documentElement.outerHTML };
}

// Runs in the page: the item addresses its links name, each once, in page
// order, in the forms the desktop program's shop collector writes.
function readItemAddresses() {
  const seen = new Set();
  const items = [];
  for (const link of document.querySelectorAll('a[href]')) {
    let url;
    try {
      url = new URL(link.href, location.href);
    } catch (e) {
      continue;
    }
    let address = null;
    const id = url.searchParams.get('id') || '';
    if ((url.hostname === 'item.taobao.com' || url.hostname === 'detail.tmall.com') &&
        url.pathname === '/item.htm' && /^\d{1,20}$/.test(id)) {
      address = 'https://' + url.hostname + '/item.htm?id=' + id;
    } else if (url.hostname === 'detail.1688.com') {
      const offer = /^\/offer\/(\d{1,20})\.html$/.exec(url.pathname);
      if (offer) address = 'https://detail.1688.com/offer/' + offer[1] + '.html';
    }
    if (address && !seen.has(address)) {
      seen.add(address);
      items.push(address);
    }
  }
  return { url: location.href, items };
}

async function runInTab(tabId, func) {
  const [result] = await chrome.scripting.executeScript({ target: { tabId }, func });
  return result && result.result;
}

// The host's reply, or a reply of our own when the host cannot be reached.
async function askHost(message) {
  try {
    const reply = await chrome.runtime.sendNativeMessage(HOST, message);
    return reply || { ok: false, error: 'no-reply', message: NO_PROGRAM };
  } catch (e) {
    return { ok: false, error: 'no-host', message: NO_PROGRAM };
  }
}

async function sessionValue(key, fallback) {
  const stored = await chrome.storage.session.get(key);
  return stored[key] === undefined ? fallback : stored[key];
}

async function showOutcome(tabId, reply) {
  await chrome.action.setBadgeBackgroundColor({ tabId, color: reply.ok ? '#2e7d32' : '#c62828' });
  await chrome.action.setBadgeText({ tabId, text: reply.ok ? '✓' : '!' });
  await chrome.action.setTitle({ tabId, title: reply.message || (reply.ok ? '已发送' : NO_PROGRAM) });
  await chrome.storage.session.set({ lastReply: reply });
}

// Sends the tab's item page (address and rendered HTML); returns the host's
// reply ({ok, message, item} or {ok: false, error, message}).
async function sendTab(tabId) {
  let page;
  try {
    page = await runInTab(tabId, readRenderedPage);
  } catch (e) {
    page = null;
  }
  if (!page || !isItemPage(page.url)) {
    const reply = { ok: false, error: 'not-item-page', message: '这不是淘宝、天猫或1688的宝贝页面' };
    await showOutcome(tabId, reply);
    return reply;
  }
  const reply = await askHost({ type: 'page', url: page.url, html: page.html });
  if (reply.ok) {
    await chrome.storage.session.set({ pagesSent: (await sessionValue('pagesSent', 0)) + 1 });
  }
  await showOutcome(tabId, reply);
  return reply;
}

// Sends the item addresses the tab's shop list shows; returns the host's
// reply ({ok, message, count} or an error). A list from the shop whose list
// was sent last extends the address box; any other replaces it, as the
// desktop program's shop link window does.
async function sendShopList(tabId) {
  let list;
  try {
    list = await runInTab(tabId, readItemAddresses);
  } catch (e) {
    list = null;
  }
  if (!list || list.items.length === 0) {
    const reply = { ok: false, error: 'no-items', message: '本页没有找到宝贝地址' };
    await showOutcome(tabId, reply);
    return reply;
  }
  const shop = new URL(list.url).hostname;
  const mode = (await sessionValue('lastShop', '')) === shop ? 'extend' : 'replace';
  const reply = await askHost({ type: 'list', url: list.url, mode, items: list.items });
  if (reply.ok) {
    await chrome.storage.session.set({
      lastShop: shop,
      addressesSent: (await sessionValue('addressesSent', 0)) + list.items.length,
    });
  }
  await showOutcome(tabId, reply);
  return reply;
}

// Whether the host answers and the desktop program runs.
async function connectionState() {
  return askHost({ type: 'ping' });
}

globalThis.sendTab = sendTab;
globalThis.sendShopList = sendShopList;
globalThis.connectionState = connectionState;
globalThis.isItemPage = isItemPage;

chrome.runtime.onInstalled.addListener(() => {
  chrome.contextMenus.removeAll(() => {
    chrome.contextMenus.create({
      id: 'send-page', title: SEND_PAGE, contexts: ['page'], documentUrlPatterns: ITEM_PAGES,
    });
    chrome.contextMenus.create({
      id: 'send-list', title: SEND_LIST, contexts: ['page'], documentUrlPatterns: LIST_PAGES,
    });
  });
});

chrome.contextMenus.onClicked.addListener((info, tab) => {
  if (!tab || tab.id === undefined) return;
  if (info.menuItemId === 'send-page') sendTab(tab.id);
  if (info.menuItemId === 'send-list') sendShopList(tab.id);
});

// The popup's requests.
chrome.runtime.onMessage.addListener((request, sender, respond) => {
  if (sender.id !== chrome.runtime.id) return false;
  const answer = async () => {
    switch (request && request.command) {
      case 'sendTab': return sendTab(request.tabId);
      case 'sendShopList': return sendShopList(request.tabId);
      case 'state': return {
        connection: await connectionState(),
        pagesSent: await sessionValue('pagesSent', 0),
        addressesSent: await sessionValue('addressesSent', 0),
      };
      default: return { ok: false, error: 'unknown-command' };
    }
  };
  answer().then(respond);
  return true;
});

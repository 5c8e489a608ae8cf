// The popup of the toolbar button. Opened on an item page it sends the page
// at once (the button is the send); on a shop list page it offers to send
// the item addresses. It always shows the connection state and how much was
// sent in this browser session.
'use strict';

const $ = (id) => document.getElementById(id);

function ask(request) {
  return chrome.runtime.sendMessage(request);
}

function showReply(reply) {
  $('outcome').textContent = reply.message || (reply.ok ? '已发送' : '');
  $('outcome').className = 'line ' + (reply.ok ? 'ok' : 'bad');
}

async function showState() {
  const state = await ask({ command: 'state' });
  const connection = state.connection;
  if (!connection.ok) {
    $('connection').textContent = connection.message;
    $('connection').className = 'line bad';
  } else if (connection.program) {
    $('connection').textContent = '已连接：青禾淘图正在运行';
    $('connection').className = 'line ok';
  } else {
    $('connection').textContent = '已连接：青禾淘图未运行，发送时会自动启动';
    $('connection').className = 'line ok';
  }
  $('count').textContent =
    '本次浏览已发送 ' + state.pagesSent + ' 个页面、' + state.addressesSent + ' 个宝贝地址';
}

async function targetTab() {
  // "?tab=ID" names the tab (a popup opened as a page of its own, as the
  // screenshot does); otherwise the active tab of the window.
  const named = Number(new URLSearchParams(location.search).get('tab'));
  if (named) return chrome.tabs.get(named);
  const [tab] = await chrome.tabs.query({ active: true, currentWindow: true });
  return tab;
}

async function main() {
  const tab = await targetTab();
  const url = (tab && tab.url) || '';
  const onItemPage = /^https?:\/\/(item\.taobao\.com\/item\.htm|detail\.tmall\.com\/item\.htm|detail\.1688\.com\/offer\/)/.test(url);
  const onMarketplace = /^https?:\/\/([a-z0-9-]+\.)*(taobao|tmall|1688)\.com\//.test(url);
  if (onItemPage) {
    $('send-page').hidden = false;
    $('outcome').textContent = '正在发送……';
    showReply(await ask({ command: 'sendTab', tabId: tab.id }));
  } else if (onMarketplace) {
    $('send-list').hidden = false;
  } else {
    $('hint').hidden = false;
  }
  $('send-page').onclick = async () => {
    showReply(await ask({ command: 'sendTab', tabId: tab.id }));
    showState();
  };
  $('send-list').onclick = async () => {
    showReply(await ask({ command: 'sendShopList', tabId: tab.id }));
    showState();
  };
  await showState();
}

main();

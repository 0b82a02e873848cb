// The helper's menu entries: each click goes to the desktop through the
// native host vraxint, which checks it and answers with its status.
"use strict";

const api = globalThis.browser ?? globalThis.chrome;
const HOST = "org.velunor.vraxint";

async function table() {
  const response = await fetch(api.runtime.getURL("entries.json"));
  return response.json();
}

function createEntry(entry) {
  return new Promise((resolve, reject) => {
    api.contextMenus.create({ id: entry.id, title: entry.title, contexts: entry.contexts }, () => {
      const error = api.runtime.lastError;
      if (error)
        reject(new Error(`${entry.id}: ${error.message}`));
      else
        resolve(entry.id);
    });
  });
}

async function rebuildMenu() {
  const { entries } = await table();
  await api.contextMenus.removeAll();
  return Promise.all(entries.map(createEntry));
}

// One rebuild at a time: the install and start events can come together.
let building = Promise.resolve();
function buildMenu() {
  building = building.then(rebuildMenu, rebuildMenu);
  return building;
}

async function tell(text) {
  const { notRunningTitle } = await table();
  api.notifications.create({ type: "basic", title: notRunningTitle, message: text,
    iconUrl: api.runtime.getURL("icon.png") });
}

// What the click's page, frame and link were, for the host to choose from as
// the entry's page would.
function messageOf(info, tab) {
  const message = {
    entry: String(info.menuItemId),
    pageUrl: info.pageUrl ?? tab?.url ?? "",
    pageTitle: tab?.title ?? "",
  };
  if (info.frameUrl && info.frameId !== 0)
    message.frameUrl = info.frameUrl;
  if (info.linkUrl)
    message.linkUrl = info.linkUrl;
  const text = info.linkText ?? info.selectionText;
  if (text)
    message.linkText = text;
  return message;
}

async function handleClick(info, tab) {
  try {
    return await api.runtime.sendNativeMessage(HOST, messageOf(info, tab));
  } catch (error) {
    // No host: the desktop is not running here (its registration puts the
    // host in place), or the helper is not installed.
    const { notRunning } = await table();
    await tell(notRunning);
    return { status: "no-host", reason: String(error) };
  }
}

api.runtime.onInstalled.addListener(buildMenu);
api.runtime.onStartup.addListener(buildMenu);
api.contextMenus.onClicked.addListener(handleClick);

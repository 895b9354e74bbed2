// Injected at the start of every document, frames included. WebKit asks no navigation policy
// for "javascript:" addresses, so this script holds back the ones that a click on a link (a
// visitor's or a script's element.click()) or a form submission would run, reports each parsed
// address, and runs it only when the adapter answers that it may. The address then runs as a
// navigation of the frame, in the page's own script world.
//
// Out of its reach: a page script that assigns a "javascript:" address to location (Location
// cannot be wrapped) or calls form.submit() (it fires no event). Such a script is already
// running in the page and could run the same code directly, so nothing is gained by it.
// A page handler that cancels the click of a "javascript:" link no longer keeps the address
// from running once it is allowed: the address is held back before page handlers run.
//
// Links that target a frame by name are reported before their navigation, so that the
// navigation can carry the frame's name, which WebKit gives only for new windows.
//
// The script also reports uncaught script errors, which WebKit does not report to the
// application otherwise.
//
// The script runs at the start of every page, so it does as little as it can until an event
// comes: the channel is looked up when there is something to report. Without a channel, a held
// back address never runs.
(() => {
  'use strict';
  const post = (message) => {
    const handlers = window.webkit && window.webkit.messageHandlers;
    const channel = handlers && handlers.orbeta;
    return channel ? channel.postMessage(message) : Promise.reject(new Error('no channel'));
  };
  const isScriptAddress = (address) => /^javascript:/i.test(address);
  const askThenRun = (address, target) => {
    post({kind: 'navigate', address: address, frame: target || ''}).then(
        (allowed) => { if (allowed === true) window.location.href = address; }, () => {});
  };
  const linkOf = (event) => {
    for (const node of event.composedPath()) {
      if ((node instanceof HTMLAnchorElement || node instanceof HTMLAreaElement) &&
          node.hasAttribute('href')) return node;
    }
    return null;
  };
  window.addEventListener('click', (event) => {
    if (event.button !== 0) return;
    const link = linkOf(event);
    if (!link) return;
    if (!isScriptAddress(link.href)) {
      // WebKit names the target frame of a navigation only when it opens a new window.
      if (link.target) post({kind: 'target', address: link.href, frame: link.target}).catch(() => {});
      return;
    }
    event.preventDefault();
    askThenRun(link.href, link.target);
  }, true);
  window.addEventListener('submit', (event) => {
    const form = event.target;
    const submitter = event.submitter;
    const action = submitter && submitter.hasAttribute('formaction') ? submitter.formAction
                                                                      : form.action;
    if (!isScriptAddress(action)) return;
    event.preventDefault();
    askThenRun(action, (submitter && submitter.formTarget) || form.target);
  }, true);
  window.addEventListener('error', (event) => {
    if (!(event instanceof ErrorEvent)) return;
    post({kind: 'error', message: String(event.message || ''), source: String(event.filename || ''),
          line: event.lineno | 0}).catch(() => {});
  }, true);
})();

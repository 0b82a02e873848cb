#include "platform/web/engine/BridgeScript_p.h"

namespace pf::web {

// The bridge runs in the application world of every frame. The page's own
// scripts cannot see it; it reports through console lines that begin with the
// page's token, which only this world knows.
QString bridgeScript(const QString &token)
{
    static const char source[] = R"JS(
(function () {
  'use strict';
  const TOKEN = '%TOKEN%';
  const top = (function () { try { return window.top === window; } catch (e) { return false; } })();
  // The frame's place: its index among its parent's frames per level,
  // outermost first, each followed by ';' (empty for the top document).
  const framePath = function () {
    let path = '';
    try {
      for (let w = window; w !== w.parent; w = w.parent) {
        const parent = w.parent;
        let k = -1;
        for (let i = 0; i < parent.frames.length; ++i) if (parent.frames[i] === w) { k = i; break; }
        path = k + ';' + path;
      }
    } catch (e) { return path; }
    return path;
  };
  const send = function (event, data) {
    data = data || {};
    data.event = event;
    data.url = String(location.href);
    data.top = top;
    data.frame = framePath();
    console.log(TOKEN + ' ' + JSON.stringify(data));
  };
  // The document-order index of every element, made when first asked and
  // dropped when elements came or went (changes not yet delivered to the
  // observer are taken first, so a change made just before counts too).
  // Changes are watched only while an order is held: a page being parsed
  // would otherwise make a record for every node it adds.
  let order = null;
  const changes = new MutationObserver(function () { dropOrder(); });
  const dropOrder = function () { order = null; changes.disconnect(); };
  const orderOf = function (el) {
    if (order && changes.takeRecords().length) dropOrder();
    if (!order) {
      order = new Map();
      const all = document.getElementsByTagName('*');
      for (let i = 0; i < all.length; ++i) order.set(all[i], i);
      changes.observe(document, { childList: true, subtree: true });
    }
    const n = order.get(el);
    return n === undefined ? -1 : n;
  };
  const text = function (v) { return v === null || v === undefined ? '' : String(v); };
  // The size the page asked for, else the one shown.
  const size = function (el, which) {
    const n = parseInt(el.getAttribute(which), 10);
    return isNaN(n) ? (el[which] || 0) : n;
  };
  const fieldOf = function (el) {
    const f = {
      index: orderOf(el), tag: el.tagName.toLowerCase(), type: text(el.type).toLowerCase(),
      name: text(el.getAttribute('name')), value: text(el.value),
      checked: !!el.checked, options: [], selectedIndex: -1, multiple: !!el.multiple
    };
    if (f.tag === 'select') {
      for (const o of el.options) f.options.push(text(o.text));
      f.selectedIndex = el.selectedIndex;
    }
    return f;
  };
  // A document's links, then those of each frame it can reach, in frame
  // order; each index counts in the link's own document.
  const linksOf = function (doc, indexOf, out, depth) {
    for (const a of doc.querySelectorAll('a[href], area[href], link[href]')) {
      const img = a.tagName === 'A' ? a.querySelector('img[alt]') : null;
      out.push({ index: indexOf(a), kind: a.tagName.toLowerCase(), href: text(a.href),
        rawHref: text(a.getAttribute('href')), rel: text(a.getAttribute('rel')),
        text: text(a.textContent).trim(), alt: img ? text(img.getAttribute('alt')) : text(a.getAttribute('alt')),
        type: text(a.getAttribute('type')), title: text(a.getAttribute('title')),
        nameAttribute: text(a.getAttribute('name')), frameDepth: depth });
    }
    if (depth >= 8) return;
    for (const fr of doc.querySelectorAll('iframe, frame')) {
      let sub = null;
      try { sub = fr.contentDocument; } catch (e) { sub = null; }
      if (!sub) continue;
      const all = sub.getElementsByTagName('*');
      const own = new Map();
      for (let i = 0; i < all.length; ++i) own.set(all[i], i);
      linksOf(sub, function (el) { const n = own.get(el); return n === undefined ? -1 : n; }, out, depth + 1);
    }
  };
  const snapshot = function (kinds) {
    dropOrder();
    const s = {
      url: String(location.href), title: text(document.title), contentType: text(document.contentType),
      charset: text(document.characterSet), lastModified: text(document.lastModified),
      readyState: text(document.readyState), meta: [], links: [], forms: [], media: [], frames: [],
      fileSize: -1
    };
    // The document's own bytes as they came (compressed or not).
    const nav = performance.getEntriesByType('navigation')[0];
    if (nav) s.fileSize = nav.encodedBodySize > 0 ? nav.encodedBodySize : nav.decodedBodySize > 0 ? nav.decodedBodySize : -1;
    if (kinds & 1) {
      for (const m of document.getElementsByTagName('meta'))
        s.meta.push({ name: text(m.getAttribute('name')), httpEquiv: text(m.getAttribute('http-equiv')),
          content: text(m.getAttribute('content')) });
    }
    if (kinds & 2) linksOf(document, orderOf, s.links, 0);
    if (kinds & 4) {
      const forms = document.forms;
      for (let i = 0; i < forms.length; ++i) {
        const f = forms[i];
        const form = { index: i, name: text(f.getAttribute('name')), method: text(f.method).toLowerCase(),
          action: text(f.action), fields: [] };
        for (const el of f.elements) {
          const tag = el.tagName;
          if (tag === 'INPUT' || tag === 'SELECT' || tag === 'TEXTAREA' || tag === 'BUTTON')
            form.fields.push(fieldOf(el));
        }
        s.forms.push(form);
      }
    }
    if (kinds & 8) {
      // The bytes of a picture that loaded; -1 when the engine does not say.
      const bytesOf = (src) => {
        const e = src ? performance.getEntriesByName(src)[0] : null;
        return e && e.encodedBodySize > 0 ? e.encodedBodySize : -1;
      };
      for (const el of document.querySelectorAll('img, embed, bgsound, input[type=image]')) {
        s.media.push({ index: orderOf(el), kind: el.tagName.toLowerCase(), src: text(el.src),
          width: size(el, 'width'), height: size(el, 'height'), alt: text(el.getAttribute('alt')),
          type: text(el.getAttribute('type')), title: text(el.getAttribute('title')),
          fileSize: el.tagName === 'IMG' && el.naturalWidth > 0 ? bytesOf(el.src) : -1 });
      }
    }
    if (kinds & 16) {
      for (const fr of document.querySelectorAll('iframe, frame')) {
        let reachable = false;
        try { reachable = !!fr.contentDocument; } catch (e) { reachable = false; }
        s.frames.push({ index: orderOf(fr), src: text(fr.src), name: text(fr.getAttribute('name')), reachable: reachable });
      }
    }
    return JSON.stringify(s);
  };
  // What the recorder captures of a form: every element of the form in
  // order (c counts all of them), the controls as (c, name, type, value,
  // number); a multiple list adds one entry per option.
  // A request anyone may send: it only makes a frame report its own forms
  // again, through the token path (as "forms", which is not a completion).
  const FORMS_REQUEST = '__vrBridgeReportForms';
  const textTypes = new Set(['', 'text', 'password', 'email', 'search', 'tel', 'url', 'number']);
  const formFields = function (form) {
    const out = [];
    const all = form.getElementsByTagName('*');
    for (let c = 0; c < all.length; ++c) {
      const el = all[c];
      const tag = el.tagName;
      const name = text(el.getAttribute('name'));
      const type = text(el.type).toLowerCase();
      if (tag === 'INPUT' && (type === 'radio' || type === 'checkbox')) {
        out.push({ c: c, name: name, type: type, value: '', number: el.checked ? 1 : 0 });
      } else if (tag === 'SELECT') {
        if (el.multiple) {
          out.push({ c: c, name: name, type: type, value: '', number: el.options.length });
          for (const o of el.options) out.push({ c: c, name: '', type: '', value: '', number: o.selected ? 1 : 0 });
        } else {
          out.push({ c: c, name: name, type: type, value: '', number: el.selectedIndex });
        }
      } else if (tag === 'TEXTAREA') {
        out.push({ c: c, name: name, type: type, value: text(el.value), number: 0 });
      } else if (tag === 'INPUT' && textTypes.has(type)) {
        out.push({ c: c, name: name, type: type, value: text(el.value), number: 0, src: orderOf(el) });
      }
    }
    return out;
  };
  const formOf = function (el) {
    let f = el;
    while (f && f.tagName !== 'FORM') f = f.parentElement;
    if (!f) return null;
    return { index: Array.prototype.indexOf.call(document.forms, f), src: orderOf(f),
      name: text(f.getAttribute('name')), action: text(f.getAttribute('action')), fields: formFields(f) };
  };
  const formsList = function () {
    const out = [];
    for (let i = 0; i < document.forms.length; ++i) {
      const f = document.forms[i];
      out.push({ index: i, src: orderOf(f), name: text(f.getAttribute('name')), action: text(f.getAttribute('action')) });
    }
    return out;
  };
  const anchorOf = function (el) {
    for (let a = el ? el.parentElement : null; a; a = a.parentElement) if (a.tagName === 'A') return a;
    return null;
  };
  const clickInfo = function (el) {
    const tag = el.tagName || '';
    const type = text(el.type).toLowerCase();
    const r = { html: text(el.outerHTML), kind: '', href: '', linkText: '', image: false };
    const a = tag === 'A' ? null : anchorOf(el);
    if (tag === 'A') {
      r.kind = 'anchor'; r.href = text(el.href); r.linkText = text(el.innerText);
    } else if (a) {
      r.kind = 'inanchor'; r.href = text(a.href);
      if (tag === 'IMG') { r.image = true; r.linkText = text(el.src); } else r.linkText = text(el.innerText);
    } else if ((tag === 'INPUT' && (type === 'submit' || type === 'button' || type === 'reset')) || tag === 'BUTTON') {
      r.kind = 'button';
    } else if (tag === 'AREA' && !el.noHref && text(el.getAttribute('href')) !== '') {
      r.kind = 'area'; r.href = text(el.href);
    } else if (tag === 'INPUT' && type === 'image') {
      r.kind = 'imageinput';
    }
    r.form = formOf(el);
    return r;
  };
  // The document at a frame path from this one (same-origin frames only).
  const docAt = function (path) {
    let w = window;
    for (const part of String(path).split(';')) {
      if (part === '') continue;
      const k = parseInt(part, 10);
      if (isNaN(k) || k < 0 || k >= w.frames.length) return null;
      w = w.frames[k];
    }
    try { return w.document || null; } catch (e) { return null; }
  };
  const formAt = function (path, index) {
    const d = docAt(path);
    return d && index >= 0 && index < d.forms.length ? d.forms[index] : null;
  };
  const formsOfDoc = function (d) {
    const all = Array.prototype.slice.call(d.getElementsByTagName('*'));
    const out = [];
    for (let i = 0; i < d.forms.length; ++i) {
      const f = d.forms[i];
      out.push({ index: i, src: all.indexOf(f), name: text(f.getAttribute('name')), action: text(f.getAttribute('action')) });
    }
    return out;
  };
  // Calls for a frame of another site go to that frame's own bridge as a
  // message signed with the token (HMAC-SHA-256), which the page's scripts
  // can read but not forge.
  const sha256 = (function () {
    const K = new Uint32Array(64), H = new Uint32Array(8);
    for (let p = 2, n = 0; n < 64; ++p) {
      let prime = true;
      for (let d = 2; d * d <= p; ++d) if (p % d === 0) { prime = false; break; }
      if (!prime) continue;
      if (n < 8) H[n] = Math.floor((Math.sqrt(p) % 1) * 4294967296);
      K[n++] = Math.floor((Math.cbrt(p) % 1) * 4294967296);
    }
    const rotr = function (x, n) { return (x >>> n) | (x << (32 - n)); };
    return function (bytes) {
      const total = ((bytes.length + 72) >> 6) << 6;
      const m = new Uint8Array(total);
      m.set(bytes);
      m[bytes.length] = 0x80;
      const dv = new DataView(m.buffer);
      dv.setUint32(total - 8, Math.floor(bytes.length / 536870912));
      dv.setUint32(total - 4, (bytes.length * 8) >>> 0);
      const h = H.slice(), w = new Uint32Array(64);
      for (let o = 0; o < total; o += 64) {
        for (let i = 0; i < 16; ++i) w[i] = dv.getUint32(o + 4 * i);
        for (let i = 16; i < 64; ++i) {
          const s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >>> 3);
          const s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >>> 10);
          w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        let a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
        for (let i = 0; i < 64; ++i) {
          const t1 = (k + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + K[i] + w[i]) | 0;
          const t2 = ((rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c))) | 0;
          k = g; g = f; f = e; e = (d + t1) | 0; d = c; c = b; b = a; a = (t1 + t2) | 0;
        }
        h[0] += a; h[1] += b; h[2] += c; h[3] += d; h[4] += e; h[5] += f; h[6] += g; h[7] += k;
      }
      const out = new Uint8Array(32);
      const odv = new DataView(out.buffer);
      for (let i = 0; i < 8; ++i) odv.setUint32(4 * i, h[i]);
      return out;
    };
  })();
  // HMAC-SHA-256 of the text under the token, as hex.
  const mac = function (text) {
    const utf8 = function (s) { return new TextEncoder().encode(s); };
    let key = utf8(TOKEN);
    if (key.length > 64) key = sha256(key);
    const message = utf8(text);
    const inner = new Uint8Array(64 + message.length), outer = new Uint8Array(96);
    for (let i = 0; i < 64; ++i) {
      const b = i < key.length ? key[i] : 0;
      inner[i] = b ^ 0x36;
      outer[i] = b ^ 0x5c;
    }
    inner.set(message, 64);
    outer.set(sha256(inner), 64);
    return Array.prototype.map.call(sha256(outer), function (x) { return (x + 256).toString(16).slice(1); }).join('');
  };
  const recorder = {
    // The forms of this document and its same-origin frames, by frame path.
    forms: function () {
      const out = [];
      const walk = function (w, path) {
        let d = null;
        try { d = w.document; } catch (e) { d = null; }
        if (!d) return;
        out.push({ frame: path, forms: formsOfDoc(d) });
        for (let k = 0; k < w.frames.length; ++k) walk(w.frames[k], path + k + ';');
      };
      walk(window, '');
      // Frames of other sites are out of reach: they are asked to report
      // their forms themselves (over the token path, as their load does).
      for (let k = 0; k < window.frames.length; ++k) {
        try { window.frames[k].postMessage(FORMS_REQUEST, '*'); } catch (e) { }
      }
      return out;
    },
    openWindow: function (url) { return !!window.open(url, '_blank', ''); },
    // The form's elements as playback matches them.
    formInfo: function (path, index) {
      const f = formAt(path, index);
      if (!f) return { found: false };
      const els = [];
      const all = f.getElementsByTagName('*');
      for (let c = 0; c < all.length; ++c) {
        const el = all[c];
        const tag = el.tagName;
        const type = text(el.type).toLowerCase();
        let kind = '';
        if (tag === 'INPUT' && (type === 'radio' || type === 'checkbox')) kind = 'option';
        else if (tag === 'SELECT') kind = el.multiple ? 'multiple' : 'select';
        else if (tag === 'TEXTAREA' || (tag === 'INPUT' && textTypes.has(type))) kind = 'text';
        else continue;
        els.push({ c: c, kind: kind, name: text(el.getAttribute('name')), type: type,
          options: tag === 'SELECT' ? el.options.length : 0 });
      }
      // Through the prototype: a field named "action" cannot stand in for it.
      const action = Object.getOwnPropertyDescriptor(HTMLFormElement.prototype, 'action').get.call(f);
      return { found: true, url: String(f.ownerDocument.location.href), action: String(action), elements: els };
    },
    // Sets [{c, checked | value | selectedIndex | selected[]}] in the form.
    applyFill: function (path, index, plan) {
      const f = formAt(path, index);
      if (!f) return 0;
      const all = f.getElementsByTagName('*');
      let n = 0;
      for (const p of plan) {
        const el = all[p.c];
        if (!el) continue;
        if ('checked' in p) el.checked = !!p.checked;
        else if ('selected' in p) { for (let i = 0; i < p.selected.length && i < el.options.length; ++i) el.options[i].selected = !!p.selected[i]; }
        else if ('selectedIndex' in p) el.selectedIndex = p.selectedIndex;
        else el.value = p.value;
        el.dispatchEvent(new Event('input', { bubbles: true }));
        el.dispatchEvent(new Event('change', { bubbles: true }));
        ++n;
      }
      return n;
    },
    // Clicks every element of the form's document whose outer HTML is the
    // text (letter case aside); the number clicked.
    clickHtml: function (path, index, html) {
      const f = formAt(path, index);
      if (!f) return 0;
      const want = String(html).toLowerCase();
      const hits = [];
      for (const el of f.ownerDocument.getElementsByTagName('*')) if (text(el.outerHTML).toLowerCase() === want) hits.push(el);
      for (const el of hits) el.click();
      return hits.length;
    },
    submitForm: function (path, index) {
      const f = formAt(path, index);
      if (!f) return false;
      HTMLFormElement.prototype.submit.call(f);
      return true;
    },
    // Anchors and areas of this document and its frames, depth first; the
    // paths of frames of another site, which answer for themselves.
    links: function () {
      const out = [];
      const foreign = [];
      const walk = function (w, path) {
        let d = null;
        try { d = w.document; } catch (e) { d = null; }
        if (!d) { if (path !== '') foreign.push(path); return; }
        const all = d.getElementsByTagName('*');
        for (let i = 0; i < all.length; ++i) {
          const el = all[i];
          if (el.tagName !== 'A' && el.tagName !== 'AREA') continue;
          let child = '';
          for (const ch of el.children) { const t = text(ch.innerText); if (t !== '') { child = t; break; } }
          const img = el.querySelector ? el.querySelector('img') : null;
          out.push({ path: path, i: i, kind: el.tagName.toLowerCase(), href: text(el.href), text: text(el.innerText),
            child: child, img: img ? text(img.src) : '', rawHref: text(el.getAttribute('href')),
            title: text(el.getAttribute('title')), nameAttribute: text(el.getAttribute('name')),
            alt: img ? text(img.getAttribute('alt')) : text(el.getAttribute('alt')) });
        }
        for (let k = 0; k < w.frames.length; ++k) walk(w.frames[k], path + k + ';');
      };
      walk(window, '');
      return { url: String(location.href), links: out, foreign: foreign };
    },
    clickAt: function (path, i) {
      const d = docAt(path);
      const el = d ? d.getElementsByTagName('*')[i] : null;
      if (!el) return false;
      el.click();
      return true;
    },
    navigateFrame: function (path, url) {
      const parts = String(path).split(';').filter(function (p) { return p !== ''; });
      if (!parts.length) return false;
      const last = parseInt(parts.pop(), 10);
      const d = docAt(parts.join(';'));
      const w = d ? d.defaultView : null;
      if (!w || isNaN(last) || last < 0 || last >= w.frames.length) return false;
      w.frames[last].location.href = url;
      return true;
    }
  };
  // The recorder's calls that name a frame by its path first. One for a
  // frame of another site is posted to it (only while it still shows the
  // origin its frame element names) and answers later over the token path:
  // the caller gets { pending: id }. Null when the path is within reach.
  const FRAME_CALLS = new Set(['formInfo', 'applyFill', 'clickHtml', 'submitForm', 'clickAt', 'links']);
  let callCount = 0;
  const forward = function (fn, args, id) {
    const parts = String(args.length ? args[0] : '').split(';').filter(function (p) { return p !== ''; });
    let w = window;
    for (let n = 0; n < parts.length; ++n) {
      const k = parseInt(parts[n], 10);
      if (isNaN(k) || k < 0 || k >= w.frames.length) return null;
      const child = w.frames[k];
      let reachable = false;
      try { reachable = !!child.document; } catch (e) { reachable = false; }
      if (reachable) { w = child; continue; }
      let origin = '';
      for (const f of w.document.querySelectorAll('iframe, frame')) {
        if (f.contentWindow !== child) continue;
        try { origin = new URL(f.src, w.document.baseURI).origin; } catch (e) { origin = ''; }
      }
      if (origin === '' || origin === 'null') return { found: false };
      const rest = parts.slice(n + 1).map(function (p) { return p + ';'; }).join('');
      const body = JSON.stringify({ id: id || (++callCount + '.' + Math.random().toString(36).slice(2)), fn: fn,
        args: [rest].concat(args.slice(1)) });
      child.postMessage({ vrCall: body, mac: mac(body) }, origin);
      return { pending: JSON.parse(body).id };
    }
    return null;
  };
  const callRecorder = function (fn, args, id) {
    if (!Object.prototype.hasOwnProperty.call(recorder, fn)) return null;
    const sent = FRAME_CALLS.has(fn) ? forward(fn, args, id) : null;
    return sent || recorder[fn].apply(null, args);
  };
  const seenCalls = new Set();
  window.addEventListener('message', function (e) {
    const d = e.data;
    if (!d || typeof d.vrCall !== 'string' || typeof d.mac !== 'string' || d.mac !== mac(d.vrCall)) return;
    if (seenCalls.has(d.vrCall)) return;
    seenCalls.add(d.vrCall);
    let call = null;
    try { call = JSON.parse(d.vrCall); } catch (x) { return; }
    if (!call || !FRAME_CALLS.has(call.fn) || !Array.isArray(call.args)) return;
    dropOrder();
    const r = callRecorder(call.fn, call.args, call.id);
    if (r && r.pending) return; // a frame further in answers
    send('answer', { id: String(call.id), result: JSON.stringify(r) });
  });
  const elementAt = function (index) {
    const all = document.getElementsByTagName('*');
    return index >= 0 && index < all.length ? all[index] : null;
  };
  const setValue = function (el, value) {
    if (!el) return false;
    if (el.type === 'checkbox' || el.type === 'radio') el.checked = !!value && value !== '0' && value !== 'false';
    else el.value = value;
    el.dispatchEvent(new Event('input', { bubbles: true }));
    el.dispatchEvent(new Event('change', { bubbles: true }));
    return true;
  };
  const bridge = {
    snapshot: snapshot,
    fill: function (form, fields) {
      let n = 0;
      for (const f of fields) if (setValue(elementAt(f.index), f.value)) ++n;
      return n;
    },
    submit: function (form) {
      const f = document.forms[form];
      if (!f) return false;
      HTMLFormElement.prototype.submit.call(f);
      return true;
    },
    click: function (index) {
      const el = elementAt(index);
      if (!el) return false;
      el.click();
      return true;
    },
    setInput: function (name, value) {
      const el = document.getElementsByName(name)[0];
      return setValue(el, value);
    },
    cssZoom: function () { return document.body ? text(document.body.style.zoom) : ''; },
    setCssZoom: function (z) { if (!document.body) return false; document.body.style.zoom = z; return true; },
    recorder: recorder,
    recorderCall: function (fn, args) { return JSON.stringify(callRecorder(fn, args, null)); },
    frames: function () {
      const out = [];
      for (const fr of document.querySelectorAll('iframe, frame')) out.push(text(fr.src));
      return out;
    }
  };
  Object.defineProperty(window, '__vrBridge', { value: bridge });
  send('created', {});
  document.addEventListener('DOMContentLoaded', function () {
    send('ready', { title: text(document.title) });
  });
  window.addEventListener('message', function (e) {
    if (e.data !== FORMS_REQUEST || top) return;
    dropOrder();
    send('forms', { forms: formsList() });
    for (let k = 0; k < window.frames.length; ++k) {
      try { window.frames[k].postMessage(FORMS_REQUEST, '*'); } catch (x) { }
    }
  });
  window.addEventListener('load', function () {
    dropOrder();
    send('load', { title: text(document.title), forms: formsList() });
  });
  const describe = function (el) {
    return { index: orderOf(el), tag: el.tagName ? el.tagName.toLowerCase() : '',
      name: el.getAttribute ? text(el.getAttribute('name')) : '', type: text(el.type).toLowerCase() };
  };
  document.addEventListener('click', function (e) {
    const d = describe(e.target);
    d.recorder = clickInfo(e.target);
    // When it happened (milliseconds since the epoch), for timing its way.
    d.at = performance.timeOrigin + e.timeStamp;
    send('click', d);
  }, true);
  document.addEventListener('keydown', function (e) {
    const d = describe(e.target);
    d.key = text(e.key);
    d.keyCode = e.keyCode;
    if (e.keyCode === 13) d.form = formOf(e.target);
    send('keydown', d);
  }, true);
  document.addEventListener('contextmenu', function (e) {
    const d = describe(e.target);
    d.readyState = text(document.readyState);
    send('contextmenu', d);
  }, true);
  document.addEventListener('dragstart', function (e) { send('dragstart', describe(e.target)); }, true);
  document.addEventListener('blur', function (e) {
    const el = e.target;
    if (!el || (el.tagName !== 'INPUT' && el.tagName !== 'TEXTAREA' && el.tagName !== 'SELECT')) return;
    send('blur', fieldOf(el));
  }, true);
  document.addEventListener('submit', function (e) {
    const forms = Array.prototype.indexOf.call(document.forms, e.target);
    send('submit', { form: forms, details: e.target.tagName === 'FORM' ? formOf(e.target) : null });
  }, true);
})();
)JS";
    return QString::fromUtf8(source).replace(QLatin1String("%TOKEN%"), token);
}

// Every call of window.external in the page runs on without error or effect.
QString externalScript()
{
    return QStringLiteral(
        "(function(){try{var none=function(){};var ext=new Proxy(none,{get:function(t,p){"
        "return p===Symbol.toPrimitive?undefined:none;},has:function(){return true;}});"
        "Object.defineProperty(window,'external',{value:ext,configurable:true,writable:true});"
        "}catch(e){}})();");
}

} // namespace pf::web

#include "platform/web/BridgeScript_p.h"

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
  const send = function (event, data) {
    data = data || {};
    data.event = event;
    data.url = String(location.href);
    data.top = top;
    console.log(TOKEN + ' ' + JSON.stringify(data));
  };
  let order = null;
  const orderOf = function (el) {
    if (!order) {
      order = new Map();
      const all = document.getElementsByTagName('*');
      for (let i = 0; i < all.length; ++i) order.set(all[i], i);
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
  const snapshot = function (kinds) {
    order = null;
    const s = {
      url: String(location.href), title: text(document.title), contentType: text(document.contentType),
      charset: text(document.characterSet), lastModified: text(document.lastModified),
      readyState: text(document.readyState), meta: [], links: [], forms: [], media: [], frames: []
    };
    if (kinds & 1) {
      for (const m of document.getElementsByTagName('meta'))
        s.meta.push({ name: text(m.getAttribute('name')), httpEquiv: text(m.getAttribute('http-equiv')),
          content: text(m.getAttribute('content')) });
    }
    if (kinds & 2) {
      for (const a of document.querySelectorAll('a[href], area[href], link[href]')) {
        const img = a.tagName === 'A' ? a.querySelector('img[alt]') : null;
        s.links.push({ index: orderOf(a), kind: a.tagName.toLowerCase(), href: text(a.href),
          rawHref: text(a.getAttribute('href')), rel: text(a.getAttribute('rel')),
          text: text(a.textContent).trim(), alt: img ? text(img.getAttribute('alt')) : text(a.getAttribute('alt')),
          type: text(a.getAttribute('type')) });
      }
    }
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
      for (const el of document.querySelectorAll('img, embed, bgsound, input[type=image]')) {
        s.media.push({ index: orderOf(el), kind: el.tagName.toLowerCase(), src: text(el.src),
          width: size(el, 'width'), height: size(el, 'height'), alt: text(el.getAttribute('alt')),
          type: text(el.getAttribute('type')) });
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
  window.addEventListener('load', function () { send('load', { title: text(document.title) }); });
  const describe = function (el) {
    return { index: orderOf(el), tag: el.tagName ? el.tagName.toLowerCase() : '',
      name: el.getAttribute ? text(el.getAttribute('name')) : '', type: text(el.type).toLowerCase() };
  };
  document.addEventListener('click', function (e) { order = null; send('click', describe(e.target)); }, true);
  document.addEventListener('keydown', function (e) {
    order = null;
    const d = describe(e.target);
    d.key = text(e.key);
    send('keydown', d);
  }, true);
  document.addEventListener('contextmenu', function (e) { order = null; send('contextmenu', describe(e.target)); }, true);
  document.addEventListener('dragstart', function (e) { order = null; send('dragstart', describe(e.target)); }, true);
  document.addEventListener('blur', function (e) {
    const el = e.target;
    if (!el || (el.tagName !== 'INPUT' && el.tagName !== 'TEXTAREA' && el.tagName !== 'SELECT')) return;
    order = null;
    send('blur', fieldOf(el));
  }, true);
  document.addEventListener('submit', function (e) {
    order = null;
    const forms = Array.prototype.indexOf.call(document.forms, e.target);
    send('submit', { form: forms });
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

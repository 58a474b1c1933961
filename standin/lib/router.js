'use strict';
// A small method + path router. Paths are matched without the leading slash,
// as the client builds them relative to its API base ("v1/token/tr").

class Router {
  constructor() {
    this.routes = new Map();
  }

  add(method, path, handler) {
    if (path.split('/').some((segment) => segment.startsWith(':'))) return this.addPattern(method, path, handler);
    this.routes.set(`${method.toUpperCase()} ${path}`, handler);
    return this;
  }

  // Paths with ":name" segments ("v1/show/:rid/start_live"); the handler
  // finds the segments in ctx.params.
  addPattern(method, path, handler) {
    if (!this.patterns) this.patterns = [];
    const names = [];
    const source = path.split('/').map((segment) => {
      if (!segment.startsWith(':')) return segment.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
      names.push(segment.slice(1));
      return '([^/]+)';
    }).join('/');
    this.patterns.push({ method: method.toUpperCase(), regex: new RegExp(`^${source}$`), names, handler });
    return this;
  }

  findPattern(method, path) {
    for (const route of this.patterns || []) {
      const match = route.method === method.toUpperCase() && route.regex.exec(path);
      if (!match) continue;
      const params = {};
      route.names.forEach((name, i) => { params[name] = decodeURIComponent(match[i + 1]); });
      return (ctx) => route.handler({ ...ctx, params });
    }
    return undefined;
  }

  get(path, handler) { return this.add('GET', path, handler); }
  post(path, handler) { return this.add('POST', path, handler); }

  find(method, path) {
    return this.routes.get(`${method.toUpperCase()} ${path}`) ||
      (method.toUpperCase() === 'HEAD' ? this.routes.get(`GET ${path}`) : undefined) ||
      this.findPattern(method, path);
  }

  knowsPath(path) {
    if ((this.patterns || []).some((route) => route.regex.test(path))) return true;
    for (const key of this.routes.keys()) {
      if (key.slice(key.indexOf(' ') + 1) === path) return true;
    }
    return false;
  }
}

module.exports = { Router };

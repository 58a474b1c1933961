'use strict';
// A small method + path router. Paths are matched without the leading slash,
// as the client builds them relative to its API base ("v1/token/tr").

class Router {
  constructor() {
    this.routes = new Map();
  }

  add(method, path, handler) {
    this.routes.set(`${method.toUpperCase()} ${path}`, handler);
    return this;
  }

  get(path, handler) { return this.add('GET', path, handler); }
  post(path, handler) { return this.add('POST', path, handler); }

  find(method, path) {
    return this.routes.get(`${method.toUpperCase()} ${path}`) ||
      (method.toUpperCase() === 'HEAD' ? this.routes.get(`GET ${path}`) : undefined);
  }

  knowsPath(path) {
    for (const key of this.routes.keys()) {
      if (key.slice(key.indexOf(' ') + 1) === path) return true;
    }
    return false;
  }
}

module.exports = { Router };

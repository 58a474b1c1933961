'use strict';
// Every API reply is wrapped as {"response":{"code","message","data"}}.

function envelope(code, message, data) {
  return { response: { code, message, data } };
}

function success(data, message = '') {
  return envelope('SUCCESS', message, data === undefined ? {} : data);
}

function failure(code, message, data = {}) {
  return envelope(code, message, data);
}

module.exports = { envelope, success, failure };

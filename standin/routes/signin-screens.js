'use strict';
// What the sign-in screens need beyond the account API: the terms page the
// login and sign-up screens open, and a look at an account by its phone so
// tests can see what a sign-up left behind.
//
//   GET /user/agreement/m            the terms page (HTML)
//   GET __test/user-by-phone?phone=  {"id", "nickName", "gender", "phone", "faceUrl"} or {} when none
const { success } = require('../lib/envelope');
const { userByPhone, avatarUrl } = require('../lib/accounts');

const TERMS_PAGE = `<!doctype html>
<html lang="zh"><head><meta charset="utf-8"><meta name="viewport" content="width=device-width">
<title>服务及隐私条款</title></head>
<body style="font-family: sans-serif; margin: 16px">
<h1 style="font-size: 20px">岚屿服务及隐私条款</h1>
<p>使用本服务即表示你同意以下条款。</p>
</body></html>`;

function install(router) {
  router.get('user/agreement/m', () => ({ body: TERMS_PAGE, contentType: 'text/html; charset=utf-8' }));
  router.get('__test/user-by-phone', (ctx) => {
    const user = userByPhone(ctx.state, ctx.query.get('phone') || '');
    if (!user) return { json: success({}) };
    return {
      json: success({
        id: user.id, nickName: user.nickName, gender: user.gender, phone: user.phone, faceUrl: avatarUrl(ctx, user),
      }),
    };
  });
}

module.exports = { install };

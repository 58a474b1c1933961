'use strict';
// The category anchor list ("v4/catagory_anchors/scan"): 45 anchors of their
// own, "测试主播 1" to "测试主播 45", 20 a page by "pageNo". They are not
// users of the stand-in's world, so no other list sees them; their avatars
// are the drawn ones of their ids. Discover's own categories (see
// lib/discover-world.js) answer pages of 10 of their anchors instead.
const { success } = require('../lib/envelope');
const { authed, params, baseUrlOf } = require('../lib/accounts');
const discover = require('../lib/discover-world');

const CATEGORY_ANCHOR_COUNT = 45;
const CATEGORY_PAGE_SIZE = 20;
const CATEGORY_FIRST_ID = 91001;

function categoryAnchor(ctx, index) {
  const id = CATEGORY_FIRST_ID + index;
  return {
    id: String(id), nickName: `测试主播 ${index + 1}`, faceUrl: `${baseUrlOf(ctx)}img/avatar/${id}.png`,
    anchorLevel: 1 + (index % 20), fans: 1000 - index * 7, rid: String(700000 + index), roomType: 0,
    living: index % 3 === 0 ? 1 : 0, link: `quenvar://room?id=${700000 + index}`, nextShow: 0,
  };
}

function categoryPage(value) {
  const page = Number(value);
  return Number.isInteger(page) && page > 0 ? page : 1;
}

function install(router) {
  router.get('v4/catagory_anchors/scan', authed((ctx) => {
    const p = params(ctx);
    const pageNo = categoryPage(p.pageNo);
    discover.record(ctx.state, 'v4/catagory_anchors/scan', { catagory: p.catagory, pageNo: p.pageNo });
    if (discover.isCategory(p.catagory)) {
      const now = Date.now();
      const { items, hasNext } = discover.page(discover.categoryEntries(ctx, p.catagory, now), pageNo);
      return {
        json: success({ items, catagory: p.catagory, pageNo, pageSize: discover.PAGE_SIZE, hasNext: hasNext ? 1 : 0,
          timestamp: now }),
      };
    }
    const start = (pageNo - 1) * CATEGORY_PAGE_SIZE;
    const end = Math.min(start + CATEGORY_PAGE_SIZE, CATEGORY_ANCHOR_COUNT);
    const items = [];
    for (let i = start; i < end; i += 1) items.push(categoryAnchor(ctx, i));
    return {
      json: success({ items, catagory: p.catagory || '', pageNo, pageSize: CATEGORY_PAGE_SIZE,
        total: CATEGORY_ANCHOR_COUNT, hasNext: end < CATEGORY_ANCHOR_COUNT ? 1 : 0 }),
    };
  }));
}

module.exports = { install };

'use strict';
// A viewer's report of an anchor, with a screenshot:
//   POST v1/anchor/inform   multipart "anchorUser", "informType" (0-4), "informImg" (a PNG of at most 2 MB),
//                           "informReason" (optional, at most 100 UTF-16 units), "fkRoom" (optional)
// The reporter is the token's signed-in user, who may not report himself. A
// room, when named, must exist and have the reported user among its anchors.
// Every report, taken or refused, goes into GET __test/room/state "actions"
// with its fields and the picture's size and type (never its bytes).
const { success, failure } = require('../lib/envelope');
const { authed, params } = require('../lib/accounts');
const rw = require('../lib/room-world');
const png = require('../lib/png');

const PATH = 'v1/anchor/inform';
const MAX_PICTURE_BYTES = 2 * 1024 * 1024;
const MAX_REASON_UNITS = 100;
const PNG_SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

const REFUSALS = {
  param: ['PARAM_ERROR', '参数错误'],
  noUser: ['USER_NOT_EXIST', '用户不存在'],
  noRoom: ['ROOM_NOT_EXIST', '房间不存在'],
  self: ['FAILED', '不能举报自己'],
  tooLong: ['FAILED', '举报说明不能超过100字'],
  noPicture: ['FAILED', '请上传举报图片'],
  tooBig: ['FAILED', '图片过大'],
  format: ['FAILED', '图片格式不正确'],
};

// The picture's size, or null when the bytes do not start as a PNG does.
function pngSize(bytes) {
  if (!Buffer.isBuffer(bytes) || !bytes.subarray(0, 8).equals(PNG_SIGNATURE)) return null;
  const size = png.pngSize(bytes);
  return size && size.width > 0 && size.height > 0 ? size : null;
}

function textField(value) {
  return typeof value === 'string' ? value : undefined;
}

// {refuse} or {}; `note` gathers what the record keeps.
function check(ctx, p, note) {
  const anchor = rw.canonicalNumber(p.anchorUser);
  if (anchor === null) return 'param';
  if (!rw.userOf(ctx.state, anchor)) return 'noUser';
  if (anchor === ctx.user.id) return 'self';
  if (!/^[0-4]$/.test(String(p.informType || ''))) return 'param';
  if (p.informReason !== undefined) {
    if (typeof p.informReason !== 'string') return 'param';
    // UTF-16 units, as the client counts.
    if (p.informReason.length > MAX_REASON_UNITS) return 'tooLong';
  }
  if (p.fkRoom !== undefined) {
    if (typeof p.fkRoom !== 'string' || !rw.canonicalNumber(p.fkRoom)) return 'param';
    if (rw.anchorsOf(ctx.state, p.fkRoom).length === 0) return 'noRoom';
    if (!rw.isAnchorOf(ctx.state, p.fkRoom, anchor)) return 'param';
  }
  const picture = p.informImg;
  if (!Buffer.isBuffer(picture) || picture.length === 0) return 'noPicture';
  note.imageBytes = picture.length;
  if (picture.length > MAX_PICTURE_BYTES) return 'tooBig';
  const size = pngSize(picture);
  if (!size) return 'format';
  Object.assign(note, { imageType: 'png', imageWidth: size.width, imageHeight: size.height });
  return null;
}

function install(router) {
  router.post(PATH, authed((ctx) => {
    const p = params(ctx);
    const note = {
      action: PATH, by: ctx.user.id, anchorUser: textField(p.anchorUser), informType: textField(p.informType),
      informReason: textField(p.informReason), fkRoom: textField(p.fkRoom),
      fields: Object.keys(p).filter((key) => ['anchorUser', 'informType', 'informImg', 'informReason', 'fkRoom'].includes(key)).sort(),
      contentType: String(ctx.req.headers['content-type'] || '').split(';')[0],
    };
    const refusal = check(ctx, p, note);
    if (refusal) {
      const [code, message] = REFUSALS[refusal];
      rw.record(ctx.state, { ...note, taken: false, reason: code, message });
      return { json: failure(code, message) };
    }
    rw.record(ctx.state, { ...note, taken: true });
    return { json: success({}) };
  }, { login: true }));
}

module.exports = { install };

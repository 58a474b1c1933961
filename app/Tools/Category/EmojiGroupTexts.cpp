#include "app/Tools/Category/EmojiGroupTexts.h"

// The emoji keyboard's five groups, each a run of emoji in display order.
// An item is a base character with an optional U+FE0F (emoji presentation)
// or a keycap (digit, U+FE0F, U+20E3), or a flag of two regional indicators.

namespace {

// "people"
constexpr std::string_view kPeople =
    "😄😃😀😊☺️😁😂😅😆😇😈😉😋😌😍😎"
    "😏😐😑😒😓😔😕😖😗😘😙😚😛😜😝😞"
    "😟😠😡😢😣😤😥😦😧😨😩😪😫😬😭😮"
    "😯😰😱😲😳😴😵😶😷😸😹😺😻😼😽😾"
    "😿🙀🙅🙆🙇🙈🙉🙊🙋🙌🙍🙎🙏👀👂👃"
    "👄👅👆👇👈👉👊👋👌👍👎👏👐✊✋☝️"
    "✌️👑👒👓👔👕👖👗👘👙👚👛👜👝👞👟"
    "👠👡👢👣👤👥👦👧👨👩👪👫👬👭👮👯"
    "👰👱👲👳👴👵👶👷👸👹👺👻👼👽👾👿"
    "💀💁💂💃💄💅💆💇💋💏💑❤️💓💔💕💖"
    "💗💘💙💚💛💜💞💟💢✨💤💥💦💧💨💩"
    "💪💫💬💭🔥🎅🏃🏄🏊🚶🚴🚵🛀";

// "nature"
constexpr std::string_view kNature =
    "🐶🐺🐱🐀🐁🐂🐃🐄🐅🐆🐇🐈🐉🐊🐋🐌"
    "🐍🐎🐏🐐🐑🐒🐓🐔🐕🐖🐗🐘🐙🐚🐛🐜"
    "🐝🐞🐟🐠🐡🐢🐣🐤🐥🐦🐧🐨🐩🐪🐫🐬"
    "🐭🐮🐯🐰🐲🐳🐴🐵🐷🐸🐹🐻🐼🐽🐾🌰"
    "🌱🌲🌳🌴🌵🌷🌸🌹🌺🌻🌼🌾🌿🍀🍁🍂"
    "🍃🍄💐☀️☁️☔️❄️⛄️⚡️⭐️⛅️🌀🌁🌈🌊🌋"
    "🌌🌍🌎🌏🌑🌒🌓🌔🌕🌖🌗🌘🌙🌚🌛🌜"
    "🌝🌞🌟🌠";

// "object"
constexpr std::string_view kObject =
    "🎍💝🎎🎀🎁🎂🎃🎄🎆🎇🎈🎉🎊🎋🎌🎏"
    "🎐🎑🎒🎓🎣🎤🎥🎦🎧🎨🎩🎪🎫🎬🎭🎮"
    "🎯🎰🎱🎲🎳🎴🎵🎶🎷🎸🎹🎺🎻🎼🎽🎾"
    "🎿🏀🏁🏂🏆🏇🏈⚽️⚾️⛳️🏉🌂🌽🍅🍆🍇"
    "🍈🍉🍊🍋🍌🍍🍎🍏🍐🍑🍒🍓🍔🍕🍖🍗"
    "🍘🍙🍚🍛🍜🍝🍞🍟🍠🍡🍢🍣🍤🍥🍦🍧"
    "🍨🍩🍪🍫🍬🍭🍮🍯🍰🍱🍲🍳🍴🍵☕️🍶"
    "🍷🍸🍹🍺🍻🍼🀄🃏💉💊💌💍💎💡💣💰"
    "💳💴💵💶💷💸💺💻💼💽💾💿📀📁📂📃"
    "📄📅📆📇📈📉📊📋📌📍📎📏📐📑📒📓"
    "📔📕📖📗📘📙📚📛📜📝✏️✒️✂️✉️📞📟"
    "📠📡📢📣📤📥📦📧📨📩📪📫📬📭📮📯"
    "📰📱☎️📲📷📹📺📻📼🔋🔌🔍🔎🔏🔐🔑"
    "🔒🔓🔔⌚️⏰⌛️⏳️🔕🔖🔗🔦🔧🔨🔩🔪🔫"
    "🔬🔭🔮🚪🚬🚿";

// "places"
constexpr std::string_view kPlaces =
    "🏠🏡🏫🏢🏣🏤🏥🏦🏧🏨🏩🏪🏬🏭🏮🏯"
    "🏰⛪⛺⛲♨🗻🗼🗽🗾🗿🌃🌄🌅🌆🌇🌉"
    "🎠🎡🎢💈💒🚀✈🚁🚂🚃🚄🚅🚆🚇🚈🚉"
    "🚊🚋🚌🚍🚎🚏🚐🚑🚒🚓🚔🚕🚖🚗🚘🚙"
    "🚚🚛🚜🚝🚞🚟🚠🚡🚢⛵⚓🚣🚤🚲🚥🚦"
    "🚧🚨⛽⛔🚩🛂🛃🛄🛅🚻🚾🇯🇵🇰🇷🇩🇪🇨🇳🇺🇸"
    "🇫🇷🇪🇸🇮🇹🇷🇺🇬🇧";

// "symbols"
constexpr std::string_view kSymbols =
    "1️⃣2️⃣3️⃣4️⃣5️⃣6️⃣7️⃣8️⃣9️⃣0️⃣🔟🅰🅱🅾🅿🆎"
    "🆑🆒🆓🆔🆕🆖🆗🆘🆙🆚🈁🈂🈚🈯🈲🈳"
    "🈴🈵🈶🈷🈸🈹🈺🉐🉑🌐💠💮💯💱💲💹"
    "📳📴📵📶🔀🔁🔂🔃🔄🔅🔆🔇🔈🔉🔊🔘"
    "🔙🔚🔛🔜🔝🔞🔠🔡🔢🔣🔤🔯🔰🔱🔲🔳"
    "🔴🔵🔶🔷🔸🔹🔺🔻🔼🔽🕐🕑🕒🕓🕔🕕"
    "🕖🕗🕘🕙🕚🕛🕜🕝🕞🕟🕠🕡🕢🕣🕤🕥"
    "🕦🕧🚫🚭🚮🚯🚰🚱🚳🚷🚸🚹🚺🚼🚽🛁"
    "©®‼⁉™ℹ↔️↕️↖️↗️↘️↙️↩️↪️⏩⏪"
    "⏫⏬Ⓜ▪▫▶️◀️◻◼◽◾☑♈♉♊♋"
    "♌♍♎♏♐♑♒♓♠️♣️♥️♦️♻️♿⚠️⚪"
    "⚫⛎✅✔️✖️✳✴❇❌❎❓❔❕❗➕➖"
    "➗➡️➰➿⤴️⤵️⬅️⬆️⬇️⬛⬜⭕〰〽㊗️㊙️";

const EmojiGroupText kGroups[] = {
    {"people", kPeople}, {"nature", kNature}, {"object", kObject}, {"places", kPlaces}, {"symbols", kSymbols},
};

} // namespace

std::span<const EmojiGroupText> emojiGroupTexts() { return kGroups; }

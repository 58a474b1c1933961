#include "TextCorpus.h"

#include <random>

namespace text_corpus {
namespace {

const std::u16string kHan =
    u"的一是在不了有和人这中大为上个国我以要他时来用们生到作地于出就分对成会可主发年动同工也能下过子说产种面而方后多定行学法所民得经"
    u"十三之进着等部度家电力里如水化高自二理起小物现实加量都两体制机当使点从业本去把性好应开它合还因由其些然前外天政四日那社义事平形相"
    u"全表间样与关各重新线内数正心反你明看原又么利比或但质气第向道命此变条只没结解问意建月公无系军很情者最立代想已通并提直题党程展五果"
    u"料象员革位入常文总次品式活设及管特件长求老头基资边流路级少图山统接知较将组见计别她手角期根论运农指几九区强放决西被干做必战先回则";
const std::u16string kPunct = u"，。！？、";
const std::vector<std::u16string> kNames = {u"小明", u"直播达人", u"Alice", u"快乐的鱼", u"王者Lee", u"月亮",
                                            u"Tom_88", u"星辰大海", u"猫猫", u"夜行者"};
const std::vector<std::u16string> kLatin = {u"hello", u"OK", u"666", u"nice", u"lol", u"Android", u"iPhone", u"good"};
const std::vector<std::u16string> kUrls = {u"http://www.quenvar.com/room/1024", u"https://m.quenvar.com/s/abc"};
const std::vector<std::u16string> kJoined = {u"\U0001F468\u200D\U0001F469\u200D\U0001F467", u"\U0001F44D\U0001F3FB",
                                             u"\u2764\uFE0F", u"\U0001F1E8\U0001F1F3"};

struct Picker {
    std::mt19937 random;
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    bool chance(int percent) { return between(1, 100) <= percent; }
    template <class T>
    const T& of(const std::vector<T>& list) {
        return list[static_cast<std::size_t>(between(0, static_cast<int>(list.size()) - 1))];
    }
    char16_t han() { return kHan[static_cast<std::size_t>(between(0, static_cast<int>(kHan.size()) - 1))]; }
};

void addHan(Picker& pick, Item& item, int count) {
    for (int i = 0; i < count; ++i) {
        item.text += pick.han();
        if (pick.chance(8)) item.text += kPunct[static_cast<std::size_t>(pick.between(0, 4))];
    }
}

} // namespace

Corpus makeCorpus(unsigned seed) {
    Picker pick{std::mt19937(seed)};
    Corpus corpus;
    for (int i = 0; i < 2000; ++i) {
        Item item;
        item.text = pick.of(kNames);
        item.nameLength = item.text.size();
        item.text += u"：";
        int han = pick.between(5, 40);
        int emoticons = pick.between(0, 3);
        addHan(pick, item, han / 2);
        if (pick.chance(25)) item.text += u" " + pick.of(kLatin) + u" ";
        if (pick.chance(8)) item.text += pick.of(kUrls);
        if (pick.chance(10)) item.text += pick.of(kJoined);
        for (int e = 0; e < emoticons; ++e) {
            item.emoticons.push_back(item.text.size());
            item.text += u'\uFFFC';
            if (pick.chance(50)) item.text += pick.han();
        }
        addHan(pick, item, han - han / 2);
        corpus.chat.push_back(std::move(item));
    }
    for (int i = 0; i < 1000; ++i) {
        Item item;
        int units = pick.between(50, 300);
        while (static_cast<int>(item.text.size()) < units) {
            if (pick.chance(12)) {
                item.text += u" " + pick.of(kLatin) + u" ";
            } else if (pick.chance(3)) {
                item.text += pick.of(kUrls);
            } else {
                addHan(pick, item, pick.between(4, 16));
            }
        }
        corpus.feed.push_back(std::move(item));
    }
    for (int i = 0; i < 1000; ++i) {
        Item item;
        addHan(pick, item, pick.between(4, 20));
        if (pick.chance(20)) item.text += pick.of(kLatin);
        if (pick.chance(10)) item.text += pick.of(kJoined);
        corpus.danmaku.push_back(std::move(item));
    }
    return corpus;
}

std::string utf8(const std::u16string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace text_corpus

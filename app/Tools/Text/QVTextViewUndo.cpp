#include <algorithm>
#include <map>

#include "app/Tools/Text/QVTextView.h"
#include "platform/base/Locale.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/typeset/AttributedString.h"

namespace {

using QVTextViewUndoStrings = std::array<std::string, 5>;

// Cancel, redo, redo typing, undo, undo typing.
const std::map<std::string, QVTextViewUndoStrings, std::less<>>& qvTextViewUndoTable() {
    static const std::map<std::string, QVTextViewUndoStrings, std::less<>> table = {
        {"ar", {"إلغاء", "إعادة", "إعادة الكتابة", "تراجع", "تراجع عن الكتابة"}},
        {"ca", {"Cancel·lar", "Refer", "Refer l’escriptura", "Desfer", "Desfer l’escriptura"}},
        {"cs", {"Zrušit", "Opakovat akci", "Opakovat akci Psát", "Odvolat akci", "Odvolat akci Psát"}},
        {"da", {"Annuller", "Gentag", "Gentag Indtastning", "Fortryd", "Fortryd Indtastning"}},
        {"de", {"Abbrechen", "Wiederholen", "Eingabe wiederholen", "Widerrufen", "Eingabe widerrufen"}},
        {"el", {"Ακύρωση", "Επανάληψη", "Επανάληψη πληκτρολόγησης", "Αναίρεση", "Αναίρεση πληκτρολόγησης"}},
        {"en", {"Cancel", "Redo", "Redo Typing", "Undo", "Undo Typing"}},
        {"es", {"Cancelar", "Rehacer", "Rehacer escritura", "Deshacer", "Deshacer escritura"}},
        {"es_MX", {"Cancelar", "Rehacer", "Rehacer escritura", "Deshacer", "Deshacer escritura"}},
        {"fi", {"Kumoa", "Tee sittenkin", "Kirjoita sittenkin", "Peru", "Peru kirjoitus"}},
        {"fr", {"Annuler", "Rétablir", "Rétablir la saisie", "Annuler", "Annuler la saisie"}},
        {"he", {"ביטול", "חזור על הפעולה האחרונה", "חזור על הקלדה", "בטל", "בטל הקלדה"}},
        {"hr", {"Odustani", "Ponovi", "Ponovno upiši", "Poništi", "Poništi upisivanje"}},
        {"hu", {"Mégsem", "Ismétlés", "Gépelés ismétlése", "Visszavonás", "Gépelés visszavonása"}},
        {"id", {"Batalkan", "Ulang", "Ulang Pengetikan", "Kembalikan", "Batalkan Pengetikan"}},
        {"it", {"Annulla", "Ripristina originale", "Ripristina Inserimento", "Annulla", "Annulla Inserimento"}},
        {"ja", {"キャンセル", "やり直す", "やり直す - 入力", "取り消す", "取り消す - 入力"}},
        {"ko", {"취소", "실행 복귀", "입력 복귀", "실행 취소", "입력 실행 취소"}},
        {"ms", {"Batal", "Buat semula", "Ulang Penaipan", "Buat asal", "Buat asal Penaipan"}},
        {"nb", {"Avbryt", "Utfør likevel", "Utfør skriving likevel", "Angre", "Angre skriving"}},
        {"nl", {"Annuleer", "Opnieuw", "Opnieuw typen", "Herstel", "Herstel typen"}},
        {"pl", {"Anuluj", "Przywróć", "Przywróć Wpisz", "Cofnij", "Cofnij Wpisz"}},
        {"pt", {"Cancelar", "Refazer", "Refazer Digitação", "Desfazer", "Desfazer Digitação"}},
        {"pt_PT", {"Cancelar", "Refazer", "Refazer digitar", "Desfazer", "Desfazer digitar"}},
        {"ro", {"Renunță", "Refă", "Refă tastare", "Anulează", "Anulează tastare"}},
        {"ru", {"Отменить", "Повторить", "Повторить набор на клавиатуре", "Отменить", "Отменить набор на клавиатуре"}},
        {"sk", {"Zrušiť", "Obnoviť", "Obnoviť písanie", "Odvolať", "Odvolať písanie"}},
        {"sv", {"Avbryt", "Gör om", "Gör om skriven text", "Ångra", "Ångra skriven text"}},
        {"th", {"ยกเลิก", "ทำกลับมาใหม่", "ป้อนกลับมาใหม่", "เลิกทำ", "เลิกป้อน"}},
        {"tr", {"Vazgeç", "Yinele", "Yazmayı Yinele", "Geri Al", "Yazmayı Geri Al"}},
        {"uk", {"Скасувати", "Повторити", "Повторити введення", "Відмінити", "Відмінити введення"}},
        {"vi", {"Hủy", "Làm lại", "Làm lại thao tác Nhập", "Hoàn tác", "Hoàn tác thao tác Nhập"}},
        {"zh", {"取消", "重做", "重做键入", "撤销", "撤销键入"}},
        {"zh_CN", {"取消", "重做", "重做键入", "撤销", "撤销键入"}},
        {"zh_HK", {"取消", "重做", "重做輸入", "還原", "還原輸入"}},
        {"zh_TW", {"取消", "重做", "重做輸入", "還原", "還原輸入"}},
    };
    return table;
}

bool qvTextViewSameText(const std::shared_ptr<const typeset::AttributedString>& a, const typeset::AttributedString& b) {
    return a && a->isEqual(b);
}

void qvTextViewTrimStack(std::vector<_QVTextViewUndoObject>& stack, std::size_t limit) {
    if (stack.size() > limit) stack.erase(stack.begin(), stack.begin() + std::ptrdiff_t(stack.size() - limit));
}

std::shared_ptr<const typeset::AttributedString> qvTextViewSnapshotText(const typeset::AttributedString& text) {
    return std::static_pointer_cast<const typeset::AttributedString>(text.copy());
}

} // namespace

std::array<std::string, 5> QVTextView::localizedUndoStringsForLanguage(std::string_view language) {
    const auto& table = qvTextViewUndoTable();
    std::string key(language.empty() ? std::string_view("en") : language);
    std::replace(key.begin(), key.end(), '-', '_');
    if (auto found = table.find(key); found != table.end()) return found->second;
    if (auto cut = key.find('_'); cut != std::string::npos && cut > 0)
        if (auto found = table.find(key.substr(0, cut)); found != table.end()) return found->second;
    return table.at("en");
}

const std::array<std::string, 5>& QVTextView::_localizedUndoStrings() {
    static const std::array<std::string, 5> strings = [] {
        return localizedUndoStringsForLanguage(base::currentLocaleIdentifier());
    }();
    return strings;
}

void QVTextView::_resetUndoAndRedoStack() {
    undoStack_.clear();
    redoStack_.clear();
    undoStack_.push_back(_QVTextViewUndoObject::objectWithText(qvTextViewSnapshotText(*innerText_),
                                                               selectedTextRange_->asRange()));
    lastTypeRange_ = selectedTextRange_->asRange();
}

void QVTextView::_resetRedoStack() { redoStack_.clear(); }

void QVTextView::_saveToUndoStack() {
    if (!allowsUndoAndRedo_) return;
    if (!undoStack_.empty() && qvTextViewSameText(undoStack_.back().text, *innerText_)) return;
    undoStack_.push_back(_QVTextViewUndoObject::objectWithText(qvTextViewSnapshotText(*innerText_),
                                                               selectedTextRange_->asRange()));
    lastTypeRange_ = selectedTextRange_->asRange();
    qvTextViewTrimStack(undoStack_, maximumUndoLevel_);
}

void QVTextView::_saveToRedoStack() {
    if (!allowsUndoAndRedo_) return;
    if (!redoStack_.empty() && qvTextViewSameText(redoStack_.back().text, *innerText_)) return;
    redoStack_.push_back(_QVTextViewUndoObject::objectWithText(qvTextViewSnapshotText(*innerText_),
                                                               selectedTextRange_->asRange()));
    qvTextViewTrimStack(redoStack_, maximumUndoLevel_);
}

bool QVTextView::_canUndo() const { return !undoStack_.empty() && !qvTextViewSameText(undoStack_.back().text, *innerText_); }

bool QVTextView::_canRedo() const { return !redoStack_.empty() && !qvTextViewSameText(redoStack_.back().text, *innerText_); }

void QVTextView::restoreSnapshot(const _QVTextViewUndoObject& snapshot) {
    insideUndoBlock_ = true;
    setAttributedText(snapshot.text);
    setSelectedRange(snapshot.selectedRange);
    insideUndoBlock_ = false;
}

void QVTextView::_undo() {
    if (!_canUndo()) return;
    auto undoBefore = undoStack_, redoBefore = redoStack_;
    _saveToRedoStack();
    auto snapshot = undoStack_.back();
    undoStack_.pop_back();
    restoreSnapshot(snapshot);
    // A restore the delegate refused leaves the history as it was.
    if (!qvTextViewSameText(snapshot.text, *innerText_)) {
        undoStack_ = std::move(undoBefore);
        redoStack_ = std::move(redoBefore);
    }
}

void QVTextView::_redo() {
    if (!_canRedo()) return;
    auto undoBefore = undoStack_, redoBefore = redoStack_;
    auto lastTypeBefore = lastTypeRange_;
    _saveToUndoStack();
    auto snapshot = redoStack_.back();
    redoStack_.pop_back();
    restoreSnapshot(snapshot);
    if (!qvTextViewSameText(snapshot.text, *innerText_)) {
        undoStack_ = std::move(undoBefore);
        redoStack_ = std::move(redoBefore);
        lastTypeRange_ = lastTypeBefore;
    }
}

std::optional<QVTextViewUndoAlert> QVTextView::_undoAlertContents() const {
    const auto& s = _localizedUndoStrings();
    bool u = _canUndo(), r = _canRedo();
    using Action = QVTextViewUndoAlert::Action;
    if (u && r) return QVTextViewUndoAlert{s[4], {{s[3], Action::Undo}, {s[2], Action::Redo}, {s[0], Action::Cancel}}};
    if (u) return QVTextViewUndoAlert{s[4], {{s[3], Action::Undo}, {s[0], Action::Cancel}}};
    if (r) return QVTextViewUndoAlert{s[2], {{s[1], Action::Redo}, {s[0], Action::Cancel}}};
    return std::nullopt;
}

bool QVTextView::motionEndedShake() {
    if (!allowsUndoAndRedo_) return false;
    _showUndoAlert();
    return true;
}

void QVTextView::_showUndoAlert() {
    firstResponderBeforeUndoAlert_ = isFirstResponder();
    auto contents = _undoAlertContents();
    if (!contents) return;
    std::shared_ptr<ui::Window> window = ui::Window::keyWindow();
    if (!window) window = this->window();
    std::shared_ptr<ui::ViewController> presenter = window ? window->rootViewController() : nullptr;
    while (presenter && presenter->presentedViewController()) presenter = presenter->presentedViewController();
    if (!presenter) return;
    auto alert = ui::AlertController::create(contents->title, "", ui::AlertControllerStyle::Alert);
    std::weak_ptr<QVTextView> weak = std::static_pointer_cast<QVTextView>(self());
    for (const auto& [title, action] : contents->buttons) {
        auto style = action == QVTextViewUndoAlert::Action::Cancel ? ui::AlertActionStyle::Cancel
                                                                   : ui::AlertActionStyle::Default;
        alert->addAction(ui::AlertAction::create(title, style, [weak, act = action](ui::AlertAction&) {
            auto view = weak.lock();
            if (!view) return;
            if (act == QVTextViewUndoAlert::Action::Undo) view->_undo();
            else if (act == QVTextViewUndoAlert::Action::Redo) view->_redo();
            if (!view->firstResponderBeforeUndoAlert_) return;
            // The alert took first-responder status; it comes back on the next turn.
            base::RunLoop::main().post([weak] {
                if (auto strong = weak.lock()) strong->becomeFirstResponder();
            });
        }));
    }
    undoAlert_ = alert;
    presenter->presentViewController(alert, true);
}

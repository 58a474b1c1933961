// The toolkit demo: a 10,000-row list, a page of controls and a form, in a
// window driven by the mouse and keyboard, or offscreen driven by a script.
//   toolkit_demo [--headless] [--home DIR] [--api URL] [--script FILE]
//                [--page list|controls|form|nav|web|chat|textview]
// The "web" page (the 网络 button in the title bar) loads its covers from the stand-in at --api.
// The "chat" page (the 聊天 button on the left of the title bar) shows emoticon texts and an input bar.
// The "textview" page holds an editable rich-text view and a read-only report; it is shown under a
// root controller, so the undo alert a shake brings has somewhere to show.
// It prints "ready" once the window shows its first settled frame, then what
// the user did ("submit 1", "list rest 1234", ...) one line at a time, so that
// a test driving the window from outside can follow it.
#include <cstdio>
#include <fmt/format.h>
#include <memory>
#include <optional>
#include <spdlog/spdlog.h>
#include <string>
#include <string_view>

#include "platform/base/AppFolders.h"
#include "platform/base/Application.h"
#include "platform/base/RunLoop.h"
#include "platform/gfx/Bitmap.h"
#include "platform/typeset/Font.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Label.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScriptRunner.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SdlHost.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "app/Tools/Category/BarButtonItemCustomImage.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/webimage/ImageManager.h"
#include "tests/toolkit/ChatDemo.h"
#include "tests/toolkit/DemoList.h"
#include "tests/toolkit/NavDemo.h"
#include "tests/toolkit/TextViewDemo.h"
#include "tests/toolkit/WebCoverList.h"

namespace {

constexpr gfx::Color kTint = gfx::Color::fromRgb(0x007AFF);
constexpr gfx::Color kBar = gfx::Color::fromRgb(0xF7F7F7);
constexpr double kTopBar = 64;
constexpr double kTabBar = 49;

void report(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

struct Options {
    bool headless = false;
    std::optional<std::string> home;
    std::optional<std::string> api;
    std::optional<std::string> script;
    std::string page = "list";
};

std::optional<Options> parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--home" || arg == "--api" || arg == "--script" || arg == "--page") {
            auto v = value();
            if (!v) {
                std::fprintf(stderr, "%s needs a value\n", argv[i]);
                return std::nullopt;
            }
            if (arg == "--home") options.home = v;
            if (arg == "--api") options.api = v;
            if (arg == "--script") options.script = v;
            if (arg == "--page") options.page = *v;
        } else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return std::nullopt;
        }
    }
    if (options.page != "list" && options.page != "controls" && options.page != "form" && options.page != "nav" &&
        options.page != "web" && options.page != "chat" && options.page != "textview") {
        std::fprintf(stderr, "no page called %s (list, controls, form, nav, web, chat, textview)\n",
                     options.page.c_str());
        return std::nullopt;
    }
    return options;
}

std::shared_ptr<ui::Label> makeLabel(const gfx::Rect& frame, const std::string& text, double size) {
    auto label = ui::Label::create(frame);
    label->setFont(typeset::Font::systemFont(size));
    label->setText(text);
    return label;
}

// The demo's screen: a title bar, the page, and a tab bar to switch pages.
class DemoRoot {
public:
    DemoRoot(gfx::Size size, std::string apiBase) : size_(size), apiBase_(std::move(apiBase)) {}

    std::shared_ptr<ui::View> build(const std::string& firstPage) {
        root_ = ui::View::create({0, 0, size_.width, size_.height});
        root_->setBackgroundColor(gfx::Color::whiteColor());
        gfx::Rect content{0, kTopBar, size_.width, size_.height - kTopBar - kTabBar};

        list_ = std::make_shared<demo::CoverList>();
        list_->onRest = [](double offset) { report(fmt::format("list rest {:.0f}", offset)); };
        list_->onSelect = [](int row) { report(fmt::format("list select {}", row)); };
        listPage_ = demo::makeCoverTable(content, list_);
        controlsPage_ = buildControls(content);
        content_ = content;
        formPage_ = buildForm(content);
        root_->addSubview(listPage_);
        root_->addSubview(controlsPage_);
        root_->addSubview(formPage_);

        auto bar = ui::View::create({0, 0, size_.width, kTopBar});
        bar->setBackgroundColor(kBar);
        title_ = makeLabel({0, 20, size_.width, 44}, "", 17);
        title_->setFont(typeset::Font::boldSystemFont(17));
        title_->setTextAlignment(ui::TextAlignment::Center);
        bar->addSubview(title_);
        // A tap on the bar brings the list back to its top, as the status bar does on the phone.
        auto tap = std::make_shared<ui::TapGestureRecognizer>();
        std::weak_ptr<ui::View> weakRoot = root_;
        tap->addHandler([weakRoot](ui::GestureRecognizer& recognizer) {
            auto root = weakRoot.lock();
            if (root && recognizer.state() == ui::GestureRecognizerState::Ended &&
                ui::ScrollView::scrollToTopInWindow(*root))
                report("scrolled to top");
        });
        bar->addGestureRecognizer(tap);
        // The web page opens from the bar's right-hand item, made as the app makes its bar items.
        webItem_ = BarButtonItemCustomImage::rsBarButtonItemWithTitle("网络", nullptr, nullptr, nullptr, nullptr, {});
        auto webButton = std::dynamic_pointer_cast<ui::Button>(webItem_->customView());
        gfx::Rect itemFrame = webButton->frame();
        webButton->setFrame({size_.width - itemFrame.width() - 4, 20, itemFrame.width(), itemFrame.height()});
        webButton->setTitleEdgeInsets({});
        webButton->addHandler(ui::ControlEvent::TouchUpInside, [this](ui::Control&) { show("web"); });
        bar->addSubview(webButton);
        chatItem_ = BarButtonItemCustomImage::rsBarButtonItemWithTitle("聊天", nullptr, nullptr, nullptr, nullptr, {});
        auto chatButton = std::dynamic_pointer_cast<ui::Button>(chatItem_->customView());
        gfx::Rect chatFrame = chatButton->frame();
        chatButton->setFrame({4, 20, chatFrame.width(), chatFrame.height()});
        chatButton->setTitleEdgeInsets({});
        chatButton->addHandler(ui::ControlEvent::TouchUpInside, [this](ui::Control&) { show("chat"); });
        bar->addSubview(chatButton);
        root_->addSubview(bar);

        auto tabs = ui::View::create({0, size_.height - kTabBar, size_.width, kTabBar});
        tabs->setBackgroundColor(kBar);
        // The form's tab sits between the others, so the controls keep the right end.
        double third = size_.width / 3;
        listTab_ = makeTab({0, 0, third, kTabBar}, "列表", "list");
        formTab_ = makeTab({third, 0, third, kTabBar}, "表单", "form");
        controlsTab_ = makeTab({2 * third, 0, size_.width - 2 * third, kTabBar}, "控件", "controls");
        tabs->addSubview(listTab_);
        tabs->addSubview(formTab_);
        tabs->addSubview(controlsTab_);
        root_->addSubview(tabs);
        show(firstPage);
        return root_;
    }

    void show(const std::string& page) {
        bool list = page == "list";
        bool web = page == "web";
        bool form = page == "form";
        bool chat = page == "chat";
        bool textView = page == "textview";
        bool controls = !list && !form && !web && !chat && !textView;
        if (textView && !textViewPage_) {
            textViewPage_ = demo::TextViewPage::create(content_, report);
            root_->insertSubviewAbove(textViewPage_->view(), controlsPage_);
        }
        if (!textView && textViewPage_) textViewPage_->endEditing();
        if (chat && !chatPage_) {
            chatPage_ = demo::ChatPage::create(content_, report);
            root_->insertSubviewAbove(chatPage_->view(), controlsPage_);
        }
        if (!chat && chatPage_) chatPage_->endEditing();
        if (web && !webPage_) {
            // Made on first view, so the other pages never load covers.
            webList_ = std::make_shared<demo::WebCoverList>(apiBase_);
            webList_->onRest = [](double offset) { report(fmt::format("web rest {:.0f}", offset)); };
            webPage_ = demo::makeWebCoverTable(content_, webList_);
            root_->insertSubviewAbove(webPage_, controlsPage_);
        }
        // Leaving the form puts the keyboard away.
        if (!form) formPage_->endEditing(true);
        listPage_->setHidden(!list);
        controlsPage_->setHidden(!controls);
        formPage_->setHidden(!form);
        if (webPage_) webPage_->setHidden(!web);
        if (chatPage_) chatPage_->view()->setHidden(!chat);
        if (textViewPage_) textViewPage_->view()->setHidden(!textView);
        title_->setText(list       ? "列表"
                        : web      ? "网络图片"
                        : form     ? "表单"
                        : chat     ? "聊天"
                        : textView ? "文本视图"
                                   : "控件");
        listTab_->setSelected(list);
        formTab_->setSelected(form);
        controlsTab_->setSelected(controls);
        report("page " + page);
    }

private:
    std::shared_ptr<ui::Button> makeTab(const gfx::Rect& frame, const std::string& title, const std::string& page) {
        auto tab = ui::Button::create(ui::ButtonType::Custom, frame);
        tab->setTitle(title);
        tab->setTitleColor(gfx::Color::fromRgb(0x8E8E93));
        tab->setTitleColor(kTint, ui::ControlState::Selected);
        tab->addHandler(ui::ControlEvent::TouchUpInside, [this, page](ui::Control&) { show(page); });
        return tab;
    }

    std::shared_ptr<ui::View> buildControls(const gfx::Rect& frame) {
        auto page = ui::View::create(frame);
        page->setBackgroundColor(gfx::Color::fromRgb(0xEFEFF4));
        double w = frame.width();

        status_ = makeLabel({20, 20, w - 40, 24}, "未提交", 15);
        page->addSubview(status_);

        auto submit = ui::Button::create(ui::ButtonType::System, {20, 56, w - 40, 44});
        submit->setTitle("提交");
        submit->setBackgroundColor(gfx::Color::whiteColor());
        submit->setCornerRadius(8);
        submit->addHandler(ui::ControlEvent::TouchUpInside, [this](ui::Control&) {
            ++submits_;
            status_->setText(fmt::format("已提交 {}", submits_));
            report(fmt::format("submit {}", submits_));
        });
        page->addSubview(submit);

        switchLabel_ = makeLabel({20, 122, 200, 31}, "开关：关", 15);
        page->addSubview(switchLabel_);
        auto toggle = ui::Switch::create({w - 20 - 51, 122, 51, 31});
        toggle->addHandler(ui::ControlEvent::ValueChanged, [this](ui::Control& c) {
            bool on = static_cast<ui::Switch&>(c).isOn();
            switchLabel_->setText(on ? "开关：开" : "开关：关");
            report(on ? "switch on" : "switch off");
        });
        page->addSubview(toggle);

        sliderLabel_ = makeLabel({20, 172, w - 40, 20}, "滑块：50", 15);
        page->addSubview(sliderLabel_);
        auto slider = ui::Slider::create({20, 196, w - 40, 31});
        slider->setMinimumValue(0);
        slider->setMaximumValue(100);
        slider->setValue(50);
        slider->addHandler(ui::ControlEvent::ValueChanged, [this](ui::Control& c) {
            int value = int(std::lround(static_cast<ui::Slider&>(c).value()));
            sliderLabel_->setText(fmt::format("滑块：{}", value));
        });
        page->addSubview(slider);

        pageLabel_ = makeLabel({20, 246, w - 40, 20}, "第 1 页", 15);
        page->addSubview(pageLabel_);
        auto pages = ui::PageControl::create({20, 268, w - 40, 30});
        pages->setNumberOfPages(5);
        pages->setPageIndicatorTintColor(gfx::Color::fromRgb(0xC7C7CC));
        pages->setCurrentPageIndicatorTintColor(kTint);
        pages->addHandler(ui::ControlEvent::ValueChanged, [this](ui::Control& c) {
            pageLabel_->setText(fmt::format("第 {} 页", static_cast<ui::PageControl&>(c).currentPage() + 1));
        });
        page->addSubview(pages);

        auto spinner = ui::ActivityIndicatorView::create(ui::ActivityIndicatorStyle::Gray);
        spinner->setCenter({w / 2, 330});
        spinner->startAnimating();
        page->addSubview(spinner);

        auto progress = ui::ProgressView::create();
        progress->setFrame({20, 370, w - 40, 2});
        progress->setProgress(0.6);
        page->addSubview(progress);
        return page;
    }

    // A phone field, a password field, a submit button enabled once both hold
    // text, and a text view whose hotline number opens "tel:". Dragging the
    // page puts the keyboard away.
    std::shared_ptr<ui::View> buildForm(const gfx::Rect& frame) {
        auto page = ui::ScrollView::create(frame);
        page->setBackgroundColor(gfx::Color::fromRgb(0xEFEFF4));
        page->setAlwaysBounceVertical(true);
        page->setKeyboardDismissMode(ui::ScrollViewKeyboardDismissMode::OnDrag);
        double w = frame.width();
        page->setContentSize({w, frame.height()});

        phone_ = ui::TextField::create({20, 20, w - 40, 44});
        phone_->setBorderStyle(ui::TextBorderStyle::RoundedRect);
        phone_->setPlaceholder("请输入手机号");
        phone_->setKeyboardType(ui::KeyboardType::PhonePad);
        phone_->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
        // Above the phone pad, which has no return key: a bar with 完成.
        auto done = ui::BarButtonItem::withTitle("完成", ui::BarButtonItemStyle::Done);
        accessory_ = ui::Toolbar::create({0, 0, w, ui::Toolbar::kHeight});
        accessory_->setItems({ui::BarButtonItem::flexibleSpace(), done});
        auto doneButton = std::dynamic_pointer_cast<ui::Button>(accessory_->itemViews().back());
        if (doneButton)
            doneButton->addHandler(ui::ControlEvent::TouchUpInside, [this](ui::Control&) {
                phone_->resignFirstResponder();
                report("form done");
            });
        phone_->setInputAccessoryView(accessory_);
        page->addSubview(phone_);

        password_ = ui::TextField::create({20, 76, w - 40, 44});
        password_->setBorderStyle(ui::TextBorderStyle::RoundedRect);
        password_->setPlaceholder("请输入密码");
        password_->setSecureTextEntry(true);
        password_->setReturnKeyType(ui::ReturnKeyType::Done);
        password_->addHandler(ui::ControlEvent::EditingDidEndOnExit, [](ui::Control&) { report("form return"); });
        page->addSubview(password_);

        formSubmit_ = ui::Button::create(ui::ButtonType::Custom, {20, 140, w - 40, 44});
        formSubmit_->setTitle("提交");
        formSubmit_->setTitleColor(gfx::Color::whiteColor());
        formSubmit_->setBackgroundColor(kTint);
        formSubmit_->setCornerRadius(8);
        formSubmit_->setEnabled(false);
        formSubmit_->setAlpha(0.5);
        formSubmit_->addHandler(ui::ControlEvent::TouchUpInside, [this](ui::Control&) {
            formStatus_->setText("提交成功");
            report("form submit");
        });
        page->addSubview(formSubmit_);
        auto refresh = [this](ui::Control&) {
            bool ready = !phone_->text().empty() && !password_->text().empty();
            formSubmit_->setEnabled(ready);
            formSubmit_->setAlpha(ready ? 1 : 0.5);
        };
        phone_->addHandler(ui::ControlEvent::EditingChanged, refresh);
        phone_->addHandler(ui::ControlEvent::EditingChanged,
                           [this](ui::Control&) { report("form phone " + phone_->text()); });
        password_->addHandler(ui::ControlEvent::EditingChanged, refresh);

        formStatus_ = makeLabel({20, 196, w - 40, 24}, "", 15);
        formStatus_->setTextAlignment(ui::TextAlignment::Center);
        page->addSubview(formStatus_);

        hotline_ = ui::TextView::create({20, 232, w - 40, 44});
        hotline_->setEditable(false);
        hotline_->setScrollEnabled(false);
        hotline_->setFont(typeset::Font::systemFont(15));
        hotline_->setTextContainerInset({12, 0, 12, 0});
        hotline_->setDataDetectorTypes(ui::DataDetectorType::PhoneNumber);
        hotline_->setText("客服电话 400-820-8820");
        hotline_->setCornerRadius(8);
        page->addSubview(hotline_);
        return page;
    }

    gfx::Size size_;
    std::string apiBase_;
    gfx::Rect content_;
    std::shared_ptr<demo::WebCoverList> webList_;
    std::shared_ptr<ui::TableView> webPage_;
    std::shared_ptr<ui::BarButtonItem> webItem_;
    std::shared_ptr<ui::BarButtonItem> chatItem_;
    std::shared_ptr<demo::ChatPage> chatPage_;
    std::shared_ptr<demo::TextViewPage> textViewPage_;
    std::shared_ptr<ui::View> root_;
    std::shared_ptr<ui::View> formPage_;
    std::shared_ptr<ui::TextField> phone_;
    std::shared_ptr<ui::TextField> password_;
    std::shared_ptr<ui::Toolbar> accessory_;
    std::shared_ptr<ui::Button> formSubmit_;
    std::shared_ptr<ui::Label> formStatus_;
    std::shared_ptr<ui::TextView> hotline_;
    std::shared_ptr<ui::Button> formTab_;
    std::shared_ptr<demo::CoverList> list_;
    std::shared_ptr<ui::TableView> listPage_;
    std::shared_ptr<ui::View> controlsPage_;
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::Label> status_;
    std::shared_ptr<ui::Label> switchLabel_;
    std::shared_ptr<ui::Label> sliderLabel_;
    std::shared_ptr<ui::Label> pageLabel_;
    std::shared_ptr<ui::Button> listTab_;
    std::shared_ptr<ui::Button> controlsTab_;
    int submits_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    auto options = parse(argc, argv);
    if (!options) return 2;
    if (options->home) base::AppFolders::setDataRoot(*options->home);
    // Only the web page asks the platform for anything.
    std::string apiBase = options->api.value_or("http://127.0.0.1:9/");
    if (!apiBase.ends_with('/')) apiBase += '/';

    std::shared_ptr<ui::Host> host;
    if (!options->headless) {
        auto sdl = ui::SdlHost::create("toolkit_demo");
        if (sdl)
            host = *sdl;
        else
            spdlog::warn("{}; running headless", sdl.error().localizedDescription());
    }
    if (!host) host = ui::OffscreenHost::create();

    auto& screen = ui::Screen::main();
    auto window = ui::Window::create(screen.bounds());
    DemoRoot root(screen.bounds().size, apiBase);
    if (options->page == "nav") {
        // Controllers: tabs, a navigation stack, alerts and the HUD, under the status bar.
        window->setRootViewController(demo::makeNavDemo(report));
    } else if (options->page == "textview") {
        auto controller = std::make_shared<ui::ViewController>();
        window->setRootViewController(controller);
        controller->view()->addSubview(root.build(options->page));
    } else {
        window->setRootView(root.build(options->page));
    }
    host->setWindow(window);
    window->makeKeyAndVisible();
    if (options->page == "nav") ui::StatusBar::shared().install();

    auto& application = base::Application::shared();
    application.installSignalHandlers();
    // The window is up: from here on the demo counts as launched (text magnifiers wait for that).
    application.raise(base::AppEvent::DidFinishLaunching);
    int exitCode = 0;
    if (options->script) {
        // Settling waits (in real time) while covers load.
        ui::ScriptRunner::Hooks hooks;
        hooks.busy = [] { return webimage::ImageManager::shared().activeLoadCount() > 0; };
        exitCode = ui::runScript(host, *options->script, hooks);
    } else {
        // Whoever drives the window from outside waits for this.
        host->onSettled([](const gfx::Bitmap&) { report("ready"); });
        host->start();
        base::RunLoop::main().run();
        host->stop();
    }
    application.uninstallSignalHandlers();
    // What the session asked the desktop to open (a hotline's "tel:" link), for whoever watches.
    for (const auto& url : application.openedURLs()) report("opened " + url);
    return exitCode;
}

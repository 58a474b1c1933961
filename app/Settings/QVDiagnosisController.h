#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/AppBox/QVSystemDiagnosis/QVNetDiagnoService.h"
#include "app/BaseUI/BaseViewController.h"
#include "platform/base/Object.h"

class QVTextView;
namespace ui {
class Button;
}

// The header values of the network report.
class DiagnosisManager {
public:
    static DiagnosisManager& shareManager();

    // "yyyy-MM-dd HH:mm" in the device's zone.
    std::string formatterNoSecondsFullDate() const;
    std::string getHardwareVersion() const { return platform(); }
    std::string getSystemVersion() const;
    std::string getSoftwareVersion() const;
    // "已开启", "未开启", or "未询问" for a permission never asked; never prompts.
    std::string getCameraPermission() const;
    std::string getMicrophonePermission() const;
    // The model name of the device's identifier (the identifier when unknown).
    std::string platform() const;
    static std::string platformForIdentifier(const std::string& identifier);

    // The domains to diagnose: the device setting "diagnosisDomains" (comma
    // separated) when set, else the bundle's "DiagnosisAPI" list. Anything
    // but an array of texts gives nothing.
    static std::vector<std::string> diagnosisDomains();
    static std::vector<std::string> domainsFromPropertyList(const base::ObjectPtr& root);
};

// "网络诊断": runs the report, shows it as it grows, and copies it when done.
class QVDiagnosisController : public BaseViewController {
    QV_CLASS(QVDiagnosisController, BaseViewController)
public:
    QVDiagnosisController();
    ~QVDiagnosisController() override;

    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    void startNetDiagnosis();
    void copyText();

    const std::shared_ptr<QVTextView>& textView();
    const std::shared_ptr<ui::Button>& bottomBtn();
    const std::string& logInfo() const { return logInfo_; }
    const std::shared_ptr<QVNetDiagnoService>& netDiagnoService() const { return netDiagnoService_; }

    // Main queue only: what the service's lines and progress do to the screen.
    void showStepInfo(const std::string& text);
    void showProgress(std::int64_t progress);

private:
    class ServiceListener;

    std::shared_ptr<QVTextView> textView_;
    std::string logInfo_;
    std::shared_ptr<QVNetDiagnoService> netDiagnoService_;
    std::shared_ptr<ServiceListener> listener_;
    std::shared_ptr<ui::Button> bottomBtn_;
};

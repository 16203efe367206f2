#pragma once

#include "framework/CWinApp.h"

#include <string>
#include <vector>

// The Quillet application: starts the main window on a new document or on
// the file named on the command line.
class CQuilletApp : public CWinApp {
public:
    explicit CQuilletApp(std::vector<std::string> arrArgs);

    bool InitInstance() override;

protected:
    const CMDMAP* GetCommandMap() const override;
    void OnAbout();
    void OnAlignDocument();
    void OnAlignmentProperties();
    void OnFormatDocument();
    void OnLinearizeDocument();

private:
    void OfferRecovery();

    std::vector<std::string> m_arrArgs;
};

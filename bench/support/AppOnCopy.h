#pragma once

#include "BenchSupport.h"
#include "app/CQuilletApp.h"

#include <QApplication>

#include <memory>
#include <string>

// The application started on a copy of strPath made at strOut (neither
// timed), with the open's own event-loop turns done; null when either fails.
inline std::unique_ptr<CQuilletApp> StartAppOnCopy(const std::string& strPath, const std::string& strOut)
{
    if (!CopyFile(strPath, strOut))
        return nullptr;
    auto pApp = std::make_unique<CQuilletApp>(std::vector<std::string>{strOut});
    if (!pApp->InitInstance())
        return nullptr;
    QApplication::processEvents();
    return pApp;
}

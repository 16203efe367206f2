#include "support/OffscreenApp.h"

#include "support/FuzzCheck.h"

#include <QApplication>

#include <cstdlib>
#include <string>

void StartOffscreenApp(int* /*pArgc*/, char*** pArgv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    char szHome[] = "/tmp/quillet-fuzz-XXXXXX";
    FUZZ_CHECK(mkdtemp(szHome) != nullptr);
    for (const char* pszName : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        setenv(pszName, szHome, 1);
    // libFuzzer's options are not the application's.
    static int s_nArgs = 1;
    static QApplication s_app(s_nArgs, *pArgv);
}

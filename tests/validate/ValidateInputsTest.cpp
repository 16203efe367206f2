/*
 * Runs the Validate commands in a real main window on files written to a temporary folder, then
 * reads back the result rows, the pane's title and the status bar. A test writes its schemas and
 * document, opens the document, runs the command and compares; several loop over a table of cases
 * that reuse one file name. The helpers build documents with known line numbers, listen on a local
 * port to notice network access, and set an environment variable for one scope. Tests that change
 * process-wide state, such as the environment, the profile or the hooks of CTaskProgress, put it
 * back themselves.
 */
#include "ValidationFixture.h"

#include "framework/CTaskProgress.h"
#include "framework/Profile.h"
#include "res/ResourceIds.h"
#include "support/FilePermissions.h"
#include "validate/CSchemaChoices.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const XSI = "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";

// The tests depend on what this refuses: a child of note other than to, an attribute on to, and a
// note with no to at all.
const char* const NOTE_XSD =
    "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n"
    "  <xs:element name=\"note\">\n"
    "    <xs:complexType><xs:sequence>\n"
    "      <xs:element name=\"to\" type=\"xs:string\" maxOccurs=\"unbounded\"/>\n"
    "    </xs:sequence></xs:complexType>\n"
    "  </xs:element>\n"
    "</xs:schema>\n";

std::string NoteWithSchema(const std::string& strLocation, const char* pszBody = "<to>A</to>")
{
    return std::string("<note ") + XSI + " xsi:noNamespaceSchemaLocation=\"" + strLocation + "\">\n" + pszBody
        + "\n</note>\n";
}

// Matches strPart anywhere in a row; an empty list gives false.
bool HasRow(const std::vector<std::string>& arrRows, const std::string& strPart)
{
    for (const std::string& strRow : arrRows) {
        if (strRow.find(strPart) != std::string::npos)
            return true;
    }
    return false;
}

// A port on this machine that takes connections; nothing may connect.
class CListeningSocket {
public:
    // Binds to port 0, left so by the zeroed address, which makes the system pick a free port;
    // getsockname then reads it back. If any step fails, m_nPort stays 0, which is how a test can
    // tell.
    CListeningSocket()
    {
        // Non-blocking, so that accept in WasConnected returns at once when nobody has connected.
        m_fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in addr = {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t nLength = sizeof(addr);
        // The calls must run in this order. Once the socket listens, the kernel completes incoming
        // connections by itself, so one made during a command stays queued until WasConnected
        // looks for it.
        if (m_fd < 0 || bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || listen(m_fd, 4) != 0
            || getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &nLength) != 0)
            return;
        m_nPort = ntohs(addr.sin_port);
    }
    ~CListeningSocket()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    std::string Url(const char* pszFile) const
    {
        return "http://127.0.0.1:" + std::to_string(m_nPort) + "/" + pszFile;
    }
    // Takes one waiting connection off the queue and closes it, so a second call reports only a
    // further one. An error other than "nothing waiting" also counts as connected: a socket that
    // was never created gives EBADF and so fails the test instead of passing it unnoticed.
    bool WasConnected() const
    {
        const int fd = accept(m_fd, nullptr, nullptr);
        if (fd >= 0)
            close(fd);
        return fd >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
    }
    int Port() const { return m_nPort; }

private:
    int m_fd = -1;
    int m_nPort = 0;
};

// Sets an environment variable for the life of the object, then restores the old value, or removes
// the variable if there was none.
class CEnvironmentScope {
public:
    CEnvironmentScope(const char* pszName, const std::string& strValue) : m_strName(pszName)
    {
        // The old value is copied before setenv, which may invalidate the pointer that getenv
        // returned.
        if (const char* pszOld = std::getenv(pszName))
            m_strOld = pszOld, m_bHadOld = true;
        setenv(pszName, strValue.c_str(), 1);
    }
    ~CEnvironmentScope()
    {
        if (m_bHadOld)
            setenv(m_strName.c_str(), m_strOld.c_str(), 1);
        else
            unsetenv(m_strName.c_str());
    }

private:
    std::string m_strName;
    std::string m_strOld;
    // Tells a variable that was unset from one that was set to an empty string, since m_strOld is
    // empty for both.
    bool m_bHadOld = false;
};

using ValidateInputsTest = ValidationTest;

TEST_F(ValidateInputsTest, ResultsGiveTheLineAndColumnOfEachProblemInDocumentOrder)
{
    WriteFile("d.xml",
              "<!DOCTYPE r [\n"
              "<!ELEMENT r (a+)>\n"
              "<!ELEMENT a EMPTY>\n"
              "<!ATTLIST a n CDATA #REQUIRED>\n"
              "]>\n"
              "<r>\n"
              "  <a n=\"1\"/>\n"
              "  <a/>\n"
              "  <b/>\n"
              "</r>\n");
    Open("d.xml");
    Run(ID_XML_VALIDATE);
    const std::vector<std::string> expected = {
        "8:3 Element a does not carry attribute n",
        "9:3 Element r content does not follow the DTD, Misplaced b",
        "9:3 No declaration for element b",
    };
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(Pane().GetTitle(), "Validation: the internal DTD — 3 errors");
    EXPECT_EQ(Status(), "Not valid against the internal DTD: 3 errors");

    // The result's line is one double-click away.
    Pane().GoToResult(1);
    QApplication::processEvents();
    EXPECT_EQ(Status(), "Element r content does not follow the DTD, Misplaced b Line 9, Column 3");
}

TEST_F(ValidateInputsTest, ValidateParsesAsParseDocumentDoes)
{
    WriteFile("lib.xsd", NOTE_XSD);
    WriteFile("n.xml", NoteWithSchema("lib.xsd", "<to id=\"1\">A</to>\n  <from/>\n<to>B</to>"));
    Open("n.xml");
    ASSERT_TRUE(m_doc.ParseDocument());
    const std::string strTree = DumpTree(m_doc.ElementTree());
    std::vector<int> arrDepths;
    for (int nLine = 1; nLine <= 5; ++nLine) {
        // Preset to a marker, here and in the second loop, so that a line for which Lookup stores
        // nothing compares equal only if it stored nothing both times.
        int nDepth = -2;
        m_doc.LineDepthMap().Lookup(nLine, nDepth);
        arrDepths.push_back(nDepth);
    }
    // Emptied so that the tree compared below must have been built by Validate and not left over
    // from ParseDocument.
    m_doc.ElementTree().DeleteAllItems();
    Run(ID_XML_VALIDATE);
    EXPECT_EQ(DumpTree(m_doc.ElementTree()), strTree);
    for (int nLine = 1; nLine <= 5; ++nLine) {
        int nDepth = -2;
        m_doc.LineDepthMap().Lookup(nLine, nDepth);
        EXPECT_EQ(nDepth, arrDepths[nLine - 1]) << nLine;
    }
    EXPECT_TRUE(HasRow(Rows(), "2:"));
    EXPECT_TRUE(HasRow(Rows(), "3:"));
}

TEST_F(ValidateInputsTest, BadInputsEachGetAClearResultAndChangeNothing)
{
    WriteFile("note.xsd", NOTE_XSD);
    WriteFile("locked.xsd", NOTE_XSD);
    chmod(Path("locked.xsd").c_str(), 0);
    WriteFile("broken.xsd", "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n"
                            "  <xs:element name=\"note\" type=\"xs:nosuch\"/>\n"
                            "</xs:schema>\n");
    WriteFile("includes.xsd", "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n"
                              "  <xs:include schemaLocation=\"missing-part.xsd\"/>\n"
                              "</xs:schema>\n");
    struct Case {
        const char* pszName;
        std::string strDocument;
        std::string strRow;    // a part of one result
        std::string strStatus; // the start of the status bar's text
    };
    const Case cases[] = {
        {"no such schema", NoteWithSchema("none.xsd"),
         "Cannot read the schema " + Path("none.xsd") + ": No such file or directory",
         "The schema none.xsd cannot be used"},
        {"unreadable schema", NoteWithSchema("locked.xsd"),
         "Cannot read the schema " + Path("locked.xsd") + ": Permission denied", "The schema locked.xsd cannot be used"},
        {"schema with errors", NoteWithSchema("broken.xsd"), ": broken.xsd line 2: ", "The schema broken.xsd cannot be used"},
        {"schema including a missing file", NoteWithSchema("includes.xsd"), "includes.xsd line 2: ",
         "The schema includes.xsd"},
        {"nothing named", "<note>\n<to>A</to>\n</note>\n",
         "No DTD or schema is named in the document; use Validate Against…",
         "No DTD or schema is named in the document; use Validate Against…"},
        {"not well-formed", NoteWithSchema("note.xsd", "<from/>\n<to>A</tox>"), "3:", "Fatal XML error: "},
    };
    // Has to live through the loop: the locked.xsd case expects "Permission denied", which mode 0
    // alone does not bring about for a process running as root.
    const CFilePermissionsApply permissions;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        WriteFile("doc.xml", c.strDocument);
        Open("doc.xml");
        // Taken before the command runs, to show afterwards that validating left the text as it
        // was.
        const std::string strText = [&] { std::string str; m_doc.TextBuffer().SavedText(str); return str; }();
        Run(ID_XML_VALIDATE);
        EXPECT_TRUE(Pane().IsOpen());
        EXPECT_TRUE(HasRow(Rows(), c.strRow)) << (Rows().empty() ? "" : Rows().front());
        // rfind with position 0 looks at the start of the string only, so a result of 0 means
        // "begins with". The same idiom serves for titles and rows below.
        EXPECT_EQ(Status().rfind(c.strStatus, 0), 0u) << Status();
        std::string strAfter;
        m_doc.TextBuffer().SavedText(strAfter);
        EXPECT_EQ(strAfter, strText);
        EXPECT_FALSE(m_doc.IsModified());
    }
    // The fault that stopped the parse is listed after what came before it.
    const std::vector<std::string> arrRows = Rows();
    ASSERT_EQ(arrRows.size(), 2u);
    EXPECT_EQ(arrRows[0].rfind("2:", 0), 0u) << arrRows[0];
    EXPECT_EQ(arrRows[1].rfind("3:", 0), 0u) << arrRows[1];
    EXPECT_NE(arrRows[1].find("Fatal XML error: "), std::string::npos);
}

TEST_F(ValidateInputsTest, CatalogsNamedInXmlCatalogFilesFindPublicSchemasOnDisk)
{
    WriteFile("local-note.dtd", "<!ELEMENT note (to+)>\n<!ELEMENT to (#PCDATA)>\n");
    WriteFile("local-note.xsd", NOTE_XSD);
    // One entry maps a public identifier and the other a system identifier, each to a file in the
    // temporary folder. The documents name hosts under .invalid, a reserved domain that never
    // resolves, so the declarations can be found through this catalog alone.
    WriteFile("catalog.xml",
              "<?xml version=\"1.0\"?>\n"
              "<catalog xmlns=\"urn:oasis:names:tc:entity:xmlns:xml:catalog\">\n"
              "  <public publicId=\"-//Quillet Test//DTD Note//EN\" uri=\"file://" + Path("local-note.dtd") + "\"/>\n"
              "  <system systemId=\"http://example.invalid/note.xsd\" uri=\"file://" + Path("local-note.xsd") + "\"/>\n"
              "</catalog>\n");
    // Stays in force until the test returns, so both cases run with the catalog.
    const CEnvironmentScope catalogs("XML_CATALOG_FILES", Path("catalog.xml"));
    struct Case {
        const char* pszName;
        std::string strDocument;
        const char* pszLabel;
    };
    // The labels differ in origin: the DTD is shown by the name in the document, note.dtd,
    // although local-note.dtd is read, while the schema is shown by the file the catalog led to.
    const Case cases[] = {
        {"DTD by public identifier",
         "<!DOCTYPE note PUBLIC \"-//Quillet Test//DTD Note//EN\" \"http://example.invalid/note.dtd\">\n"
         "<note><to>A</to><from/></note>\n",
         "note.dtd"},
        {"XML Schema by location", NoteWithSchema("http://example.invalid/note.xsd", "<to>A</to><from/>"),
         "local-note.xsd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        WriteFile("doc.xml", c.strDocument);
        Open("doc.xml");
        Run(ID_XML_VALIDATE);
        const std::vector<std::string> arrRows = Rows();
        EXPECT_FALSE(HasRow(arrRows, "not read")) << arrRows.front();
        EXPECT_TRUE(HasRow(arrRows, "2:")) << (arrRows.empty() ? "" : arrRows.front()); // <from/> is not declared
        EXPECT_EQ(Pane().GetTitle().rfind(std::string("Validation: ") + c.pszLabel + " — ", 0), 0u) << Pane().GetTitle();
    }
}

TEST_F(ValidateInputsTest, SchemaLocationsOfSeveralNamespacesAreAllUsed)
{
    // The import gives no schemaLocation, so b:part can be resolved only if the second pair in the
    // document's own xsi:schemaLocation is used as well.
    WriteFile("a.xsd", "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:a\"\n"
                       "           xmlns:b=\"urn:b\" elementFormDefault=\"qualified\">\n"
                       "  <xs:import namespace=\"urn:b\"/>\n"
                       "  <xs:element name=\"doc\"><xs:complexType><xs:sequence>\n"
                       "    <xs:element ref=\"b:part\" maxOccurs=\"unbounded\"/>\n"
                       "  </xs:sequence></xs:complexType></xs:element>\n"
                       "</xs:schema>\n");
    WriteFile("b.xsd", "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:b\">\n"
                       "  <xs:element name=\"part\" type=\"xs:integer\"/>\n"
                       "</xs:schema>\n");
    WriteFile("doc.xml", std::string("<doc xmlns=\"urn:a\" xmlns:b=\"urn:b\" ") + XSI
                             + " xsi:schemaLocation=\"urn:a a.xsd  urn:b b.xsd\">\n"
                               "<b:part>1</b:part>\n"
                               "<b:part>two</b:part>\n"
                               "</doc>\n");
    Open("doc.xml");
    Run(ID_XML_VALIDATE);
    const std::vector<std::string> arrRows = Rows();
    ASSERT_EQ(arrRows.size(), 1u) << arrRows.front();
    EXPECT_EQ(arrRows[0].rfind("3:", 0), 0u) << arrRows[0];
    EXPECT_NE(arrRows[0].find("xs:integer"), std::string::npos) << arrRows[0];
    EXPECT_EQ(Pane().GetTitle(), "Validation: a.xsd, b.xsd — 1 error");
}

TEST_F(ValidateInputsTest, NetworkLocationsAreRefusedWithoutOpeningASocket)
{
    const CListeningSocket server;
    // Without a listening port the checks for a connection would prove nothing, so the test stops
    // here.
    ASSERT_NE(server.Port(), 0);
    // This schema is itself a local file; the network location appears one step further on, in its
    // include, so the expected row names part.xsd and not the schema.
    WriteFile("remote-include.xsd", "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n"
                                    "  <xs:include schemaLocation=\"" + server.Url("part.xsd") + "\"/>\n"
                                    "</xs:schema>\n");
    struct Case {
        const char* pszName;
        std::string strDocument;
        std::string strUrl;
    };
    const Case cases[] = {
        {"DTD", "<!DOCTYPE note SYSTEM \"" + server.Url("note.dtd") + "\">\n<note/>\n", server.Url("note.dtd")},
        {"XML Schema", NoteWithSchema(server.Url("note.xsd")), server.Url("note.xsd")},
        {"a schema's include", NoteWithSchema("remote-include.xsd"), server.Url("part.xsd")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        WriteFile("doc.xml", c.strDocument);
        Open("doc.xml");
        Run(ID_XML_VALIDATE);
        EXPECT_TRUE(HasRow(Rows(), "not read: " + c.strUrl + ": Quillet reads no network resources"))
            << (Rows().empty() ? "" : Rows().front());
        // Checked within the loop so that a failure is reported under the name of the case that
        // connected.
        EXPECT_FALSE(server.WasConnected());
    }
    // Parse Document reads nothing outside the document at all.
    ASSERT_TRUE(m_doc.ParseDocument());
    EXPECT_FALSE(server.WasConnected());
}

TEST_F(ValidateInputsTest, TheChosenSchemaIsRememberedPerDocumentAndNamedInTheMenu)
{
    WriteFile("note.xsd", NOTE_XSD);
    WriteFile("a.xml", "<note>\n<to>A</to>\n<cc/>\n</note>\n");
    WriteFile("b.xml", "<note/>\n");
    QAction* pItem = m_frame.FindMenuAction(ID_XML_VALIDATE_AGAINST);
    ASSERT_NE(pItem, nullptr);
    auto* pMenu = qobject_cast<QMenu*>(pItem->associatedObjects().first());
    // Emits aboutToShow by hand, so the menu can update its items as it does before opening,
    // without a popup on screen.
    const auto menuText = [&] {
        emit pMenu->aboutToShow();
        return pItem->text().toStdString();
    };

    Open("a.xml");
    EXPECT_EQ(menuText(), "Validate A&gainst...\tShift+F8");
    m_strChosenFile = Path("note.xsd");
    Run(ID_XML_VALIDATE_AGAINST);
    EXPECT_EQ(CSchemaChoices::Get(Path("a.xml")), Path("note.xsd"));
    EXPECT_EQ(menuText(), "Validate A&gainst note.xsd...\tShift+F8");
    EXPECT_TRUE(HasRow(Rows(), "3:"));

    // Another document has a choice of its own; back on the first, plain
    // Validate uses the remembered schema, since the document names none.
    Open("b.xml");
    EXPECT_EQ(menuText(), "Validate A&gainst...\tShift+F8");
    Open("a.xml");
    EXPECT_EQ(menuText(), "Validate A&gainst note.xsd...\tShift+F8");
    // Puts another list in the pane first, so that the title checked next must come from the run
    // that follows.
    Pane().StartResults("old");
    Run(ID_XML_VALIDATE);
    EXPECT_EQ(Pane().GetTitle(), "Validation: note.xsd — 1 error");

    // Cancelling the file dialog changes nothing.
    m_strChosenFile.clear();
    Run(ID_XML_VALIDATE_AGAINST);
    EXPECT_EQ(CSchemaChoices::Get(Path("a.xml")), Path("note.xsd"));
    // The choice outlives the document, so it is removed here to keep it from later tests.
    RemoveProfileEntry("Validation\\Schemas", "");
}

TEST_F(ValidateInputsTest, CancelKeepsWhatWasListed)
{
    WriteFile("note.xsd", NOTE_XSD);
    std::string strBody;
    // The long body leaves many steps to go after the first result, so the run can be cancelled
    // midway.
    for (int i = 0; i < 20000; ++i)
        strBody += "<to>A</to><cc/>\n";
    WriteFile("big.xml", NoteWithSchema("note.xsd", strBody.c_str()));
    Open("big.xml");
    // No delay, so that the progress is shown from the start and not only after kShowAfter.
    CTaskProgress::SetShowDelay(std::chrono::milliseconds(0));
    size_t nListedAtCancel = 0;
    CTaskProgress::SetStepHook([&] {
        // Waits for a step at which something is already listed, notes the count and sends Escape.
        // The count is then above zero, which keeps later steps from sending the key again.
        if (nListedAtCancel == 0 && Pane().ResultCount() > 0) {
            nListedAtCancel = Pane().ResultCount();
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &m_frame, Qt::Key_Escape);
        }
    });
    Run(ID_XML_VALIDATE);
    // The hook refers to locals of this test, so it must be cleared before the test can return;
    // the ASSERT below, which may return early, therefore comes after it.
    CTaskProgress::SetStepHook({});
    CTaskProgress::SetShowDelay(CTaskProgress::kShowAfter);
    ASSERT_GT(nListedAtCancel, 0u);
    // Results may still arrive between the key and the stop, so the count may grow but must not
    // shrink.
    EXPECT_GE(Pane().ResultCount(), nListedAtCancel);
    EXPECT_LT(Pane().ResultCount(), 20000u);
    EXPECT_TRUE(Pane().IsOpen());
    EXPECT_NE(Pane().GetTitle().find("(cancelled)"), std::string::npos) << Pane().GetTitle();
    EXPECT_EQ(Status().rfind("Validation cancelled: ", 0), 0u) << Status();
}

} // namespace

namespace {

// Builds nested entities, each naming the one below it ten times over nine levels: lol1 stands for
// 10 leaves, lol2 for 100, and lol9 for 10^9. The leaf "lol" would thus expand to 3 billion
// characters.
std::string Laughs(const char* pszLeaf)
{
    std::string strText = "<!DOCTYPE lolz [\n<!ELEMENT lolz (#PCDATA|x)*>\n<!ELEMENT x EMPTY>\n"
                          "<!ENTITY lol0 \"" + std::string(pszLeaf) + "\">\n";
    for (int i = 1; i <= 9; ++i) {
        strText += "<!ENTITY lol" + std::to_string(i) + " \"";
        for (int j = 0; j < 10; ++j)
            strText += "&lol" + std::to_string(i - 1) + ";";
        strText += "\">\n";
    }
    return strText + "]>\n<lolz>&lol9;</lolz>\n";
}

TEST_F(ValidateInputsTest, BillionLaughsEndsWithAFatalErrorUnderValidationToo)
{
    // The first leaf expands to text and the second to elements. The DTD allows both within lolz,
    // so the fatal error does not stem from a leaf the DTD forbids.
    for (const char* pszLeaf : {"lol", "<x/>"}) {
        SCOPED_TRACE(pszLeaf);
        WriteFile("lol.xml", Laughs(pszLeaf));
        Open("lol.xml");
        Run(ID_XML_VALIDATE);
        const std::vector<std::string> arrRows = Rows();
        ASSERT_FALSE(arrRows.empty());
        // This bound and the one on the tree are far below the billion leaves, so they fail if the
        // expansion is carried through to the pane or the tree.
        EXPECT_LT(arrRows.size(), 1000u);
        EXPECT_NE(arrRows.back().find("Fatal XML error: "), std::string::npos) << arrRows.back();
        EXPECT_LT(m_doc.ElementTree().GetCount(), 100000u);
    }
}

} // namespace

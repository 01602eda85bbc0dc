#include "platform/widget_thread.h"
#include "qexpgui/certificates.h"
#include "qexpgui/drives.h"
#include "qexpgui/encryption.h"
#include "qexpgui/logon.h"
#include "qexpgui/progress.h"
#include "qexpgui/settings.h"
#include "qexpgui/shredder.h"
#include "qexpgui/wrapper.h"
#include "suite/clock.h"
#include "suite/folders.h"
#include "suite/machine.h"
#include "suite/scope.h"
#include "support/certificates.h"
#include "support/fixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>

#include <csignal>
#include <fstream>
#include <map>
#include <set>

namespace tests {
namespace {

/// Texts that tell a user only that the work cannot be done here. A control that can only answer with one of them
/// should have been shown disabled, with the reason as its tool tip.
constexpr std::string_view kOnlyNotHere[] = {
    "not available on this system",   "No help is installed",       "no address for this link", "yourself",
    "Could not start / stop service", "No update server is set up",
};

/// These end the window, as the window manager's close button does, and are not what is looked for here.
const std::set<QString> kClosers = {
    "btnAbbruch", "btnCancel", "btnCancelProgress", "btnClose",   "btnClose2", "btnHeaderClose",
    "btnOK",      "btnOk",     "btnMinimize",       "btnMaximize"};

/// Windows that answer a press and are waited for rather than dismissed: they end by themselves.
const std::set<QString> kBusyWindows = {"GUIDlgProgress"};

constexpr auto kPatiencePerPress = 60s;

class EveryControl;

std::string MessageOf(const QObject& box)
{
    const QVariant plain = box.property("plainText");
    return Utf8((plain.isValid() ? plain.toString() : box.property("text").toString()).simplified());
}

struct Window {
    const char* form;
    /// The tree whose nodes choose the pages, if the window has one.
    const char* pageTree;
    void (*open)(EveryControl&);
    const char* variant = ""; ///< Tells apart the rows of one window.

    friend void PrintTo(const Window& window, std::ostream* out) { *out << window.form << window.variant; }
};

/// A control whose press is still known to answer wrongly, until the work on its windows lands.
struct KnownDefect {
    const char* control; ///< As the failure names it: its pages, then its name.
    const char* reason;
    std::vector<std::string_view> forms;
};

// A row leaves as soon as its control answers properly. There is none at present.
const std::vector<KnownDefect> kKnownDefects;

/// One press and whatever it brought up.
struct Press {
    std::string control;
    std::vector<std::string> answers;      ///< The windows that it opened, each as "name \"title\": message".
    std::optional<TLSErrorRecord> failure; ///< Only for a control: the pages record what they find when shown.
    bool closedTheWindow = false;
};

/// What is wrong with what a press brought up, as the failure lists it; empty when nothing is.
std::string Verdict(const Press& press)
{
    for (const std::string& answer : press.answers)
        for (const std::string_view text : kOnlyNotHere)
            if (answer.find(text) != std::string::npos)
                return Format("answers only that it cannot be done here: %s", answer);
    const bool notAvailable = press.failure && press.failure->iSystemError == ENOSYS;
    if (notAvailable && press.answers.empty())
        return Format("fails without a word: %s", press.failure->Describe());
    if (notAvailable)
        return Format("failed (%s) but answered: %s", press.failure->Describe(), Join(press.answers, " | "));
    return {};
}

/// Some controls rightly start a program of the suite, such as the safe in a window of its own. None may outlive the
/// test: it would hold on to the test's output.
void EndProgramsStartedHere()
{
    for (const fs::directory_entry& thread : fs::directory_iterator("/proc/self/task")) {
        std::ifstream children(thread.path() / "children");
        for (pid_t child = 0; children >> child;)
            kill(child, SIGKILL);
    }
}

class EveryControl : public Fixture, public testing::WithParamInterface<Window> {
public:
    EveryControl()
    {
        CopyText(file.szText, WriteFile("work/report.pdf", "%PDF").native());
        CopyText(folder.szText, Path("work").native());
        Clock::SetSpeed(50);
    }

    /// Opens the window again and again, until every control on every page has been pressed once.
    std::map<std::string, std::string> PressEverything()
    {
        const Window& window = GetParam();
        // Destructive controls are pressed too: make sure that they can reach nothing but this test's folder.
        EXPECT_THAT(UserHome().native(), testing::StartsWith(fs::temp_directory_path().native()));
        EXPECT_EQ(UserHome(), home);
        if (!UserHome().native().starts_with(fs::temp_directory_path().native()))
            return {};

        const Finally endPrograms(EndProgramsStartedHere);
        std::map<std::string, std::string> defects;
        for (int opening = 0; opening < 40; ++opening) {
            bool closedUnderUs = false;
            Run([&] { window.open(*this); },
                [&](User& user) {
                    if (!AwaitForm(user))
                        return void(ADD_FAILURE() << "The window did not open.");
                    closedUnderUs = !PressOnEveryPage(user, defects);
                    CloseAll(user);
                });
            if (!closedUnderUs) {
                // For whoever keeps the list of known defects: what was pressed, and what answered.
                if (std::getenv("QEXP_LIST_PRESSES"))
                    std::printf("%s: %d openings, pressed %s\n", window.form, opening + 1,
                                Join({m_pressed.begin(), m_pressed.end()}, " ").c_str());
                return defects;
            }
        }
        ADD_FAILURE() << "The window kept closing under its controls.";
        return defects;
    }

    using Fixture::owner;
    TfrmDlgWrapper wrapper{&owner, nullptr};
    bool abort = false, flag = false;
    char text[kPathSize] = {}, name[kPathSize] = "report.pdf";
    DWORD count = 0, kind = kCredentialPassword, noTimeOut = 0;
    int index = 0;
    tag_TLSLngFil file, folder;
    TLSStringList names;
    TLSDriveImage drive;
    TLSPostLogon accounts[2] = {{.szFileID = "1234", .szUserName = "alice"}}, *pAccounts = accounts;
    DWORD accountCount = 1;
    TSigInfo signature{.szFile = "/work/report.pdf.sgn", .signer = {.szSubject = "Stranger"}};
    TLSList signatures{&signature};
    TLSCryptCert stranger{.szSubject = "Stranger", .szDisplayName = "Stranger"};
    std::optional<TLSCryptCert> alice;

private:
    QWidget* Form() const
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->objectName() == GetParam().form)
                return window;
        return nullptr;
    }

    /// Some windows begin with a question or a logon of their own, which are closed as a user would.
    /// False when the call ended without showing its window.
    bool AwaitForm(User& user)
    {
        for (int empty = 0, closed = 0; empty < 250 && closed < 50;) {
            bool inFront = false, none = false;
            user.AwaitThat(GetParam().form, [&] {
                const auto windows = ReachableWindows();
                none = windows.empty();
                inFront = !none && windows.front() == Form();
                return true;
            });
            if (inFront)
                return true;
            if (none) {
                ++empty;
                std::this_thread::sleep_for(20ms);
            } else {
                empty = 0;
                closed += CloseFront(user);
            }
        }
        return false;
    }

    /// Closes the frontmost window as the window manager would, unless it has gone by itself already; false when
    /// there was none.
    static bool CloseFront(User& user)
    {
        bool open = false;
        user.AwaitThat("the windows", [&] {
            const auto windows = ReachableWindows();
            open = !windows.empty();
            // Later, from the event loop: a window may ask something on closing, and that must not block this look.
            if (open)
                QTimer::singleShot(0, windows.front(), &QWidget::close);
            return true;
        });
        return open;
    }

    static void CloseAll(User& user)
    {
        for (int attempt = 0; CloseFront(user); ++attempt) {
            if (attempt == 200)
                return void(ADD_FAILURE() << "A window does not close.");
            std::this_thread::sleep_for(20ms);
        }
    }

    /// Visits each page, and each tab on it; false when a press has closed the window.
    bool PressOnEveryPage(User& user, std::map<std::string, std::string>& defects)
    {
        int pages = 1;
        if (const char* tree = GetParam().pageTree)
            user.With<ItemView>(tree, [&](ItemView& found) { pages = static_cast<int>(found.AllItems().size()); });
        for (int page = 0; page < pages; ++page) {
            if (const char* tree = GetParam().pageTree) {
                std::string node;
                user.With<ItemView>(tree, [&](ItemView& found) {
                    Item* item = found.AllItems().at(page);
                    node = item->Text();
                    found.Select(item);
                });
                if (!Settle(user, Format("%s \"%s\"", tree, node), defects))
                    return false;
            }
            if (!PressOnEveryTab(user, defects))
                return false;
        }
        return true;
    }

    bool PressOnEveryTab(User& user, std::map<std::string, std::string>& defects)
    {
        if (!PressAll(user, defects))
            return false;
        std::vector<QPointer<QTabWidget>> tabWidgets;
        user.AwaitThat("the tabs", [&] {
            if (QWidget* form = Form())
                for (QTabWidget* tabs : form->findChildren<QTabWidget*>())
                    if (tabs->isVisible())
                        tabWidgets.emplace_back(tabs);
            return true;
        });
        for (const QPointer<QTabWidget>& tabs : tabWidgets) {
            int count = 0;
            user.AwaitThat("the tabs", [&] { return count = tabs ? tabs->count() : 0, true; });
            for (int tab = 0; tab < count; ++tab) {
                std::string shown;
                user.AwaitThat("a tab", [&] {
                    if (tabs && tabs->isVisible() && tabs->isTabEnabled(tab)) {
                        tabs->setCurrentIndex(tab);
                        shown = Format("%s \"%s\"", Utf8(tabs->objectName()), Utf8(tabs->tabText(tab)));
                    }
                    return true;
                });
                if (!Settle(user, shown, defects) || !PressAll(user, defects))
                    return false;
            }
        }
        return true;
    }

    /// The pages that the control lies on, outermost first, then its name: pages repeat names.
    static std::string KeyOf(const QObject& control)
    {
        std::string key = Utf8(control.objectName());
        const QObject* holder = &control;
        if (const auto* action = qobject_cast<const QAction*>(&control))
            if (auto* menu = qobject_cast<QMenu*>(action->parent()); menu && menu->parentWidget())
                holder = menu->parentWidget();
        for (const QObject* up = holder; up && up->parent(); up = up->parent())
            if (qobject_cast<const QStackedWidget*>(up->parent()) && !up->objectName().isEmpty())
                key = Utf8(up->objectName()) + "/" + key;
        return key;
    }

    static bool IsShown(const QObject& control)
    {
        if (const auto* widget = qobject_cast<const QWidget*>(&control))
            return widget->isVisible() && widget->isEnabled();
        const auto* action = qobject_cast<const QAction*>(&control);
        if (!action || !action->isVisible() || !action->isEnabled() || action->isSeparator() || action->menu())
            return false;
        const auto* holder = qobject_cast<const QWidget*>(action->parent());
        if (const auto* menu = qobject_cast<const QMenu*>(holder))
            holder = menu->parentWidget();
        return holder && holder->isVisible() && holder->isEnabled();
    }

    static bool IsPressable(const QObject& control)
    {
        if (control.objectName().isEmpty() || kClosers.contains(control.objectName()) || !IsShown(control))
            return false;
        if (qobject_cast<const QAction*>(&control))
            return true;
        if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) {
            // A menu button opens a menu, whose actions are pressed one by one.
            const auto* push = qobject_cast<const QPushButton*>(button);
            const auto* tool = qobject_cast<const QToolButton*>(button);
            return !qobject_cast<const QCheckBox*>(button) && !qobject_cast<const QRadioButton*>(button) &&
                   !(push && push->menu()) && !(tool && tool->menu());
        }
        const auto* label = qobject_cast<const QLabel*>(&control);
        return label && label->cursor().shape() == Qt::PointingHandCursor;
    }

    /// Presses, one at a time, what this page shows and has not been pressed yet.
    bool PressAll(User& user, std::map<std::string, std::string>& defects)
    {
        for (;;) {
            QPointer<QObject> next;
            std::string key;
            bool inFront = false;
            user.AwaitThat("a control", [&] {
                QWidget* form = Form();
                inFront = form && ReachableWindows().front() == form;
                if (inFront)
                    for (QObject* control : form->findChildren<QObject*>())
                        if (IsPressable(*control) && !m_pressed.contains(KeyOf(*control))) {
                            next = control;
                            key = KeyOf(*control);
                            break;
                        }
                return true;
            });
            // A window that came late, from work that the last press started, is that press's answer too.
            if (!inFront) {
                if (!Settle(user, m_last, defects, m_lastPressed))
                    return false;
                continue;
            }
            if (!next)
                return true;
            m_pressed.insert(key);
            owner.errHandler.Set(std::nullopt);
            user.Press(*next);
            if (!Settle(user, key, defects, true))
                return false;
        }
    }

    /// Dismisses every window that the press brought up, and waits until the form is at rest again.
    /// False when the form has closed.
    bool Settle(User& user, const std::string& control, std::map<std::string, std::string>& defects,
                bool pressed = false)
    {
        Press press{.control = control};
        int quiet = 0;
        m_last = control;
        m_lastPressed = pressed;
        for (auto deadline = std::chrono::steady_clock::now() + kPatiencePerPress; quiet < 3;) {
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << control << " leaves the window busy. " << Join(press.answers, " | ");
                break;
            }
            QWidget* front = nullptr;
            bool busy = false, idle = false;
            std::string answer;
            user.AwaitThat("a window", [&] {
                QWidget* form = Form();
                if (!form) {
                    press.closedTheWindow = true;
                    return true;
                }
                const auto windows = ReachableWindows();
                front = windows.empty() ? nullptr : windows.front();
                if (front == form) {
                    const char* tree = GetParam().pageTree;
                    const auto* pages = tree ? form->findChild<QWidget*>(tree) : nullptr;
                    idle = !pages || pages->isEnabled();
                } else if (front) {
                    busy = kBusyWindows.contains(front->objectName());
                    const QObject* message = front->findChild<QObject*>("redtMsg");
                    answer = Format("%s \"%s\"%s", Utf8(front->objectName()), Utf8(front->windowTitle()),
                                    message ? ": " + MessageOf(*message) : "");
                }
                return true;
            });
            if (press.closedTheWindow)
                break;
            if (front == nullptr || busy || (!answer.empty() && press.answers.size() > 20) ||
                (answer.empty() && !idle)) {
                quiet = 0;
                std::this_thread::sleep_for(20ms);
                continue;
            }
            if (answer.empty()) {
                ++quiet;
                std::this_thread::sleep_for(20ms);
                continue;
            }
            quiet = 0;
            press.answers.push_back(answer);
            CloseFront(user);
        }
        if (pressed)
            press.failure = owner.errHandler.Get();
        if (std::getenv("QEXP_LIST_PRESSES"))
            std::printf("  press %s -> %s%s%s\n", control.c_str(), Join(press.answers, " | ").c_str(),
                        press.failure ? " ! " : "", press.failure ? press.failure->Describe().c_str() : "");
        if (std::string verdict = Verdict(press); !verdict.empty())
            defects.emplace(control, verdict);
        return !press.closedTheWindow;
    }

    std::set<std::string> m_pressed;
    std::string m_last; ///< The control that was pressed, or the page that was shown, last.
    bool m_lastPressed = false;
};

TEST_P(EveryControl, AnswersWhatItDid)
{
    const std::map<std::string, std::string> found = PressEverything();
    std::string report;
    std::set<std::string> expected;
    for (const KnownDefect& known : kKnownDefects) {
        if (std::ranges::find(known.forms, std::string_view(GetParam().form)) == known.forms.end())
            continue;
        expected.insert(known.control);
        if (!found.contains(known.control))
            report += Format("\n  %s answers properly now: take it off the list of known defects.", known.control);
    }
    for (const auto& [control, verdict] : found)
        if (!expected.contains(control))
            report += Format("\n  %s %s", control, verdict);
    EXPECT_TRUE(report.empty()) << GetParam().form << ":" << report;
}

using C = EveryControl;
const Window kWindows[] = {
    {"GUIAboutKorvex", nullptr, [](C& t) { LSDoShowAbout(&t.owner, nullptr, nullptr); }},
    {"GUIImportSave", nullptr,
     [](C& t) { LSDoInputImportSave(&t.owner, nullptr, 1u, "Import a safe", "Create a safe"); }},
    {"GUIDlgListview", nullptr,
     [](C& t) {
         LSDoInputDlgListView(&t.owner, nullptr, &t.file, 1u, t.text, &t.abort, &t.noTimeOut, nullptr, "Choose one.",
                              nullptr, nullptr, nullptr, nullptr, nullptr);
     }},
    {"GUIDlgOpenOrSave", nullptr,
     [](C& t) { LSDoInputOpenOrSave(&t.owner, nullptr, t.file.szText, t.text, &t.flag, &t.abort); }},
    {"GUIDlgPassword", nullptr,
     [](C& t) { LSDoInputPassword(&t.owner, nullptr, t.text, 257, &t.abort, "Backup", nullptr, nullptr, false); }},
    {"GUIDlgPasswordChange", nullptr,
     [](C& t) {
         LSDoInputPasswordChange(&t.owner, nullptr, t.text, 257, &t.abort, "Backup", nullptr, nullptr, false, nullptr,
                                 nullptr);
     }},
    {"GUIDlgKeyGenerator", nullptr, [](C& t) { LSDoInputKeyGenerator(&t.owner, nullptr, t.text, &t.abort); }},
    {"GUIDlgSchredder", "tvFunc",
     [](C& t) {
         LSDoInputSchredder(&t.owner, nullptr, nullptr, 0u, kShredderOverview, kStoredWipeLevel, nullptr, &t.abort);
     }},
    {"GUIDlgAddDrive", nullptr,
     [](C& t) { LSDoInputAddDrive(&t.owner, nullptr, &t.drive, kNewPartitionDrive, &t.abort); }},
    {"GUIDlgFindFile", nullptr,
     [](C& t) {
         LSDoInputFindFile(&t.owner, nullptr, &t.folder, 1u, nullptr, nullptr, nullptr, 0u, 0u, false, &t.abort,
                           nullptr, nullptr, nullptr, true, nullptr);
     }},
    {"GUIDlgFileProperties", nullptr,
     [](C& t) {
         LSDoInputFileProperties(&t.owner, nullptr, t.name, "Documents", 2048u, 0u, "2024-03-01", "2024-03-02",
                                 "2024-03-03", &t.flag, &t.flag, &t.abort);
     }},
    {"GUIDlgCryptProp", "tvProp",
     [](C& t) { LSDoInputCryptProp(&t.owner, nullptr, SettingsGroup::kAll, 0u, 0u, false); }},
    {"GUIDlgLogon", nullptr,
     [](C& t) {
         LSDoInputLogon(&t.owner, nullptr, t.text, 257, t.text, 257, t.text, 257, t.text, 257, nullptr, 0u, &t.abort,
                        false, true, true, true, true, nullptr, nullptr, &t.flag);
     }},
    {"GUIDlgLogonAccounts", nullptr,
     [](C& t) {
         LSDoInputLogonAccounts(&t.owner, nullptr, t.name, "1234", &t.pAccounts, &t.accountCount, &t.index,
                                &t.noTimeOut, &t.abort, nullptr, nullptr, nullptr, true, nullptr);
     }},
    {"GUIDlgCredProvider", nullptr,
     [](C& t) {
         LSDoInputCredProvider(&t.owner, nullptr, t.text, 257, &t.kind, false, &t.abort, "Backup", nullptr, nullptr,
                               true, nullptr, nullptr);
     }},
    {"GUIDlgDoSmartCard", nullptr,
     [](C& t) { LSDoInputSmartCard(&t.owner, nullptr, t.text, 257, false, &t.abort, "Backup"); }},
    {"GUIDlgCredLogon", nullptr,
     [](C& t) { LSDoInputZEZLogon(&t.owner, nullptr, LS_OPT_TEST_ACCOUNT, &t.abort, nullptr); }, "Test"},
    {"GUIDlgCredLogon", nullptr,
     [](C& t) { LSDoInputZEZLogon(&t.owner, nullptr, LS_OPT_CREATE_ACCOUNT, &t.abort, nullptr); }, "Create"},
    {"GUIDlgCredLogon", nullptr,
     [](C& t) { LSDoInputZEZLogon(&t.owner, nullptr, LS_OPT_NORMAL_LOGON, &t.abort, nullptr); }, "Station"},
    {"GUIDlgCredLogon", nullptr,
     [](C& t) { LSDoInputZEZLogon(&t.owner, nullptr, LS_OPT_LOCKCLIENT_LOGON, &t.abort, nullptr); }, "Unlock"},
    {"GUIDlgCredLogon", nullptr,
     [](C& t) { LSDoInputZEZLogon(&t.owner, nullptr, LS_OPT_BOOT_LOGON, &t.abort, nullptr); }, "Boot"},
    {"GUIDlgCredLogon", nullptr,
     [](C& t) { LSDoInputZEZLogon(&t.owner, nullptr, LS_OPT_SESSION_LOGON, &t.abort, nullptr); }, "Session"},
    {"GUIDlgCredLogon", nullptr,
     [](C& t) { LSDoInputZEZLogon(&t.owner, nullptr, LS_OPT_SHOW_VAVURAVU, &t.abort, nullptr); }, "Recovery"},
    {"GUIDlgCryptJux", nullptr,
     [](C& t) { LSDoInputCryptJux(&t.owner, nullptr, &t.file, 1u, kCryptJuxDefault, &t.abort); }},
    {"GUIDlgSigInfo", nullptr, [](C& t) { LSDoShowSigInfo(&t.owner, nullptr, &t.signatures, &t.abort); }},
    {"GUIDlgCheckCert", nullptr,
     [](C& t) {
         // Checking another's certificate begins by making one's own, which has a row of its own.
         if (!t.alice)
             t.alice = AddOwnCertificate(&t.owner);
         LSDoInputCheckCertificate(&t.owner, nullptr, "CERTIFICATES\\TEST", &t.stranger, 1u, &t.abort);
     }},
    {"GUIDlgSelfCert", nullptr,
     [](C& t) { LSDoInputCreateCertificate(&t.owner, nullptr, "Bob", nullptr, nullptr, 1u, kRsa2048, 0u); }},
    {"GUIDlgCrlInfo", nullptr,
     [](C& t) {
         if (!t.alice)
             t.alice = AddOwnCertificate(&t.owner);
         LSDoInputDlgCRLInfo(&t.owner, nullptr, &*t.alice, 1u, nullptr);
     }},
    {"GUIDlgCertmgr", nullptr,
     [](C& t) { LSDoInputDlgCertificateMgr(&t.owner, nullptr, nullptr, &t.count, nullptr, kCertMgrManage, &t.abort); }},
    {"GUIDonate", nullptr, [](C& t) { t.wrapper.DoInputDonate(&t.owner, nullptr, nullptr, true); }},
    {"GUIDlgSafe", nullptr, [](C& t) { LSDoInputSafe(&t.owner, nullptr, &t.abort, nullptr, 0u); }},
    {"GUIDlgProgress", nullptr,
     [](C& t) {
         // A caller's work, which reports until the user cancels it.
         TfrmDlgProgress* progress = CreateFrmDlgProgressIFInstance(&t.owner, nullptr);
         TLSUpdateData record;
         bool cancelled = false;
         progress->InitGauge(&t.owner, nullptr, &record, true, kGaugeEncrypt, nullptr, &cancelled, nullptr, true,
                             false);
         RunInBackground([&] {
             const TLSUpdateData step{.qwFileNumber = 1, .qwFileCount = 2, .dwUpdateType = UpdateType::File};
             while (progress->LSUpdate(&step, nullptr))
                 std::this_thread::sleep_for(10ms);
         });
         progress->InitGauge(&t.owner, nullptr, &record, false, kGaugeEncrypt, nullptr, &cancelled, nullptr, true,
                             false);
         FreeFrmDlgProgressIFInstance(progress);
     }},
};

INSTANTIATE_TEST_SUITE_P(Windows, EveryControl, testing::ValuesIn(kWindows),
                         [](const testing::TestParamInfo<Window>& info) {
                             return std::string(info.param.form) + info.param.variant;
                         });

} // namespace
} // namespace tests

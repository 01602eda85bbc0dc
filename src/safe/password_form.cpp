#include "safe/password_form.h"

#include "suite/machine.h"
#include "suite/settings/passwords.h"

#include <QApplication>

namespace QEXPGUI {
namespace {

constexpr qsizetype kLongestNameInCaption = 24;

std::string CaptionFor(const PasswordRequest& request, std::string_view defaultCaption)
{
    if (!request.caption.empty())
        return std::string(request.caption);
    if (request.imageName.empty())
        return std::string(defaultCaption);
    const QString name = Qs(request.imageName);
    return Format("%s (%s)", defaultCaption,
                  Utf8(name.size() > kLongestNameInCaption ? name.left(kLongestNameInCaption) + "..." : name));
}

std::string PromptFor(const PasswordRequest& request)
{
    if (!request.imageName.empty()) // The caller's note stays: it may say whose turn it is.
        return Format(XLS_ASK_INSERT_PW_FOR, request.imageName) + (request.altInfo.empty() ? "" : "\n") +
               std::string(request.altInfo);
    return Format("%s - %s", XLS_PROGRAM_NAME, request.altInfo.empty() ? XLS_ASK_INSERT_PW : request.altInfo);
}

} // namespace

PasswordForm::PasswordForm(TLSOwner* pLSOwner, const char* className, const PasswordRequest& request,
                           bool showsProgress)
    : Form(pLSOwner, {.className = className, .icon = "dialog-password", .logonScreen = true}), m_request(request),
      m_showsProgress(showsProgress)
{
    m_bGlobalAbort = true;
    OnClick(btnOk, [this] { Accept(); });
    OnClick(btnCancel, [this] { reject(); });
}

void PasswordForm::Introduce(std::string_view title, std::string_view defaultCaption)
{
    SetTitle(CaptionFor(m_request, defaultCaption));
    pnlInfoHeader->lblTitle->setText(Qs(title));
    pnlInfoHeader->SetInfo(PromptFor(m_request));
}

void PasswordForm::Connect(ProtectedInput& input)
{
    input.onAccept = [this] { btnOk->click(); };
    input.onToggle = [this] {
        m_bReinitWithScrambler = true;
        Close();
    };
}

void PasswordForm::Accept()
{
    m_bRetVal = true;
    m_bGlobalAbort = false;
    Close();
}

void PasswordForm::OnShown()
{
    BorrowOwnerWindows(m_showsProgress);
    // What is typed into a window that did not come to the front goes to some other program.
    if (Read(kActivateWindow) && !isActiveWindow())
        TLSSystem::BringWindowToTop(Handle());
    const bool systemUser = TLSTools::IsSystemUser();
    if (systemUser)
        SetTopMost(true);
    tmrTopMost.SetEnabled(systemUser || m_pLSOwner->bFromExplorer);
}

// On the logon screen nothing may ever cover the form; the file manager only fights for the front at first.
void PasswordForm::OnTopMostTick()
{
    if (QApplication::activeModalWidget() == this)
        raise();
    if (IsClosed() || (m_pLSOwner->bFromExplorer && --m_dwTopMostTimerCnt == 0))
        tmrTopMost.Stop();
}

} // namespace QEXPGUI

#include "look/pickers.h"

#include "look/form.h"

#include "platform/qt_text.h"
#include "suite/files.h"
#include "suite/texts/common_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

namespace QEXPGUI {
namespace {

constexpr char kAnyFile[] = "ANY - FILES (*)"; // Not "*.*": here that would hide the names without a dot.

class Picker : public QFileDialog {
public:
    Picker(TLSOwner* owner, const char* name, std::string_view title, const fs::path& folder)
        : QFileDialog(OpeningWindow(owner), Qs(title))
    {
        setObjectName(name);
        setAttribute(Qt::WA_QuitOnClose, false);
        setSupportedSchemes({"file"});
        setPalette(QApplication::palette()); // Not the parent's, whose background is only its border.
        for (const fs::path& start : {folder, UserHome(), TKorvexReg::ZEZGetKorvexUserPath()}) {
            if (TLSFile::DirExist(start)) {
                setDirectory(Qs(start.native()));
                break;
            }
        }
    }

    TLSStringList Ask()
    {
        TLSStringList paths;
        winId(); // Now it knows its parent.
        const QuestionAbove above(*this);
        if (exec() == Accepted)
            for (const QString& path : selectedFiles())
                paths.AddString(Utf8(path));
        return paths;
    }

    std::optional<fs::path> AskForOne()
    {
        const TLSStringList paths = Ask();
        return paths.empty() ? std::nullopt : std::optional<fs::path>(paths.front());
    }

protected:
    // Qt sizes and centres it on its parent, which can leave its buttons beyond a small screen's edge.
    void showEvent(QShowEvent* event) override
    {
        QFileDialog::showEvent(event);
        m_framed = false;
        KeepOnScreen(*this);
    }

    // The window manager's frame comes on top of that, and is known only once it has framed the window and moved it
    // there. Later moves are the user's, who may put it where he likes.
    void moveEvent(QMoveEvent* event) override
    {
        QFileDialog::moveEvent(event);
        if (m_framed || frameGeometry() == geometry())
            return;
        m_framed = true;
        QTimer::singleShot(0, this, [this] { KeepOnScreen(*this); });
    }

private:
    bool m_framed = false;
};

/// The label is in capitals. The patterns come in both cases, which some desktops tell apart.
std::string Filter(std::string_view extension, std::string_view kindOfFile)
{
    const std::string label = kindOfFile.empty() ? Format("%s - Files", extension.substr(1)) : std::string(kindOfFile);
    return Format("%s (*%s *%s)", ToUpper(label), ToLower(extension), ToUpper(extension));
}

} // namespace

std::optional<fs::path> PickFolder(TLSOwner* owner, const fs::path& start)
{
    Picker picker(owner, "folderBrowserDialog", XLS_TXT_PICK_FOLDER,
                  TLSFile::DirExist(start) ? start : start.parent_path());
    picker.setFileMode(QFileDialog::Directory);
    picker.setOption(QFileDialog::ShowDirsOnly);
    return picker.AskForOne();
}

TLSStringList PickFilesToOpen(TLSOwner* owner, bool multiple)
{
    Picker picker(owner, "openFileDialog", XLS_TXT_PICK_FILES, {});
    picker.setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    picker.setOption(QFileDialog::DontResolveSymlinks); // Whoever picks a link to wipe does not mean its target.
    picker.setNameFilter(kAnyFile);
    return picker.Ask();
}

std::optional<fs::path> PickFileToOpen(TLSOwner* owner, std::string_view title, const fs::path& folder,
                                       const std::vector<std::string>& filters)
{
    Picker picker(owner, "openFileDialog", title, folder);
    picker.setFileMode(QFileDialog::ExistingFile);
    picker.setNameFilter(Qs(Join(filters, ";;")));
    return picker.AskForOne();
}

std::optional<fs::path> PickFileToSave(TLSOwner* owner, const fs::path& proposal, std::string_view extension,
                                       std::string_view title, std::string_view kindOfFile)
{
    // A folder that cannot be made only means that the picker starts elsewhere.
    if (proposal.has_parent_path() && !TLSFile::CreateDir(owner, proposal.parent_path()))
        ClearLSError(owner);

    Picker picker(owner, "saveFileDialog", title, proposal.parent_path());
    picker.setAcceptMode(QFileDialog::AcceptSave);
    if (extension.size() > 1) {
        picker.setNameFilter(Qs(Filter(extension, kindOfFile)));
        picker.setDefaultSuffix(Qs(extension));
    } else {
        picker.setNameFilter(kAnyFile);
    }
    picker.selectFile(Qs(proposal.filename().native()));
    return picker.AskForOne();
}

} // namespace QEXPGUI

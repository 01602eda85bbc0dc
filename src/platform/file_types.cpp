#include "platform/file_types.h"

#include "suite/texts/common.h"

#include <QMimeDatabase>

#include <unordered_map>

namespace QEXPGUI {
namespace {

FileType LookUp(const std::string& extension)
{
    const QMimeType mime = QMimeDatabase().mimeTypeForFile("file." + Qs(extension), QMimeDatabase::MatchExtension);
    if (mime.isDefault())
        return {Qs(extension.empty() ? XLS_TXT_DATEI : Format("%s - %s", ToUpper(extension), XLS_TXT_DATEI)),
                Icon("unknown")};
    const QIcon icon = Icon(Utf8(mime.iconName()));
    return {mime.comment(), icon.isNull() ? Icon(Utf8(mime.genericIconName())) : icon};
}

} // namespace

const FileType& FileTypeOf(std::string_view fileName)
{
    // Never destroyed: an icon must not go after the application has.
    static auto& known = *new std::unordered_map<std::string, FileType>;
    const std::string_view name = fileName.substr(fileName.rfind('/') + 1);
    const auto dot = name.rfind('.');
    const std::string extension = dot == name.npos || dot == 0 ? "" : ToLower(name.substr(dot + 1));
    const auto found = known.find(extension);
    return (found != known.end() ? found : known.emplace(extension, LookUp(extension)).first)->second;
}

const FileType& FolderType()
{
    static const auto& folder = *new FileType{Qs(XLS_TXT_FILEDIR), Icon("folder")};
    return folder;
}

} // namespace QEXPGUI

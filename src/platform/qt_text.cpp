#include "platform/qt_text.h"

#include <QStringEncoder>

namespace QEXPGUI {
namespace {

void FallBackToBreeze()
{
    QStringList folders = QIcon::themeSearchPaths();
    if (!folders.contains("/usr/share/icons"))
        QIcon::setThemeSearchPaths(folders << "/usr/share/icons");
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == "hicolor")
        QIcon::setThemeName("breeze");
    else
        QIcon::setFallbackThemeName("breeze");
}

} // namespace

Secret SecretOf(const QString& text)
{
    QStringEncoder encoder(QStringEncoder::Utf8);
    Secret secret;
    secret.Resize(encoder.requiredSpace(text.size()));
    secret.Resize(encoder.appendToBuffer(secret.Data(), text) - secret.Data());
    return secret;
}

QString PlainToolTip(std::string_view text)
{
    return text.empty() ? QString() : "<p style='white-space:pre'>" + Qs(text).toHtmlEscaped() + "</p>";
}

QString PlainCaption(std::string_view text)
{
    return Qs(text).replace("&", "&&");
}

QIcon Icon(std::string_view name)
{
    [[maybe_unused]] static const bool themeChosen = (FallBackToBreeze(), true);
    return name.empty() ? QIcon() : QIcon::fromTheme(Qs(name));
}

} // namespace QEXPGUI

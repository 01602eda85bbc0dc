// Turns the user guide's Markdown pages into HTML pages for the desktop's browser, which every desktop can show.
// guide_html OUTPUT_FOLDER PAGE.md...; README.md becomes index.html.

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTextDocument>

#include <cstdio>

namespace {

// Link targets and output files both get their names here, so they agree. Only the last suffix
// goes: "a.b.md" gives "a.b.html".
QString HtmlName(const QString& page)
{
    const QString stem = QFileInfo(page).completeBaseName();
    return (stem == "README" ? QString("index") : stem) + ".html";
}

bool Convert(const QString& source, const QString& folder)
{
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        return false;
    QString markdown = QString::fromUtf8(input.readAll());
    // Links between the pages lead to their HTML pages.
    static const QRegularExpression link(R"(\]\(([A-Za-z0-9_-]+)\.md(#[^)]*)?\))");
    // Each search resumes where the last replacement began. It ends because a rewritten link no
    // longer has ".md" before its anchor or bracket: "](setup.md#keys)" becomes
    // "](setup.html#keys)". Targets with a slash or colon, such as web addresses, do not match and
    // stay as they are.
    for (auto match = link.match(markdown); match.hasMatch(); match = link.match(markdown, match.capturedStart())) {
        markdown.replace(match.capturedStart(), match.capturedLength(),
                         "](" + HtmlName(match.captured(1)) + match.captured(2) + ")");
    }

    QTextDocument document;
    document.setMarkdown(markdown);
    static const QRegularExpression heading(R"(^# (.+)$)", QRegularExpression::MultilineOption);
    // The first top-level heading becomes the title; without one the capture is empty, and so is
    // the title.
    document.setMetaInformation(QTextDocument::DocumentTitle, heading.match(markdown).captured(1));
    QFile output(folder + "/" + HtmlName(source));
    return output.open(QIODevice::WriteOnly | QIODevice::Truncate) && output.write(document.toHtml().toUtf8()) >= 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt chooses its platform plugin while the application is constructed, so this has to come
    // first. It lets the program run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 3)
        return std::fputs("usage: guide_html OUTPUT_FOLDER PAGE.md...\n", stderr), 2;
    for (const QString& page : arguments.mid(2)) {
        if (!Convert(page, arguments[1])) {
            std::fprintf(stderr, "guide_html: %s cannot be converted\n", qPrintable(page));
            return 1;
        }
    }
    return 0;
}

// The least that a Qt dialog can be: the peer of the start-up benchmarks.

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

int main(int argc, char** argv)
{
    const QApplication application(argc, argv);
    QDialog dialog;
    auto* layout = new QFormLayout(&dialog);
    layout->addRow("Password:", new QLineEdit);
    layout->addRow(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel));
    dialog.show();
    dialog.activateWindow();
    dialog.exec();
}

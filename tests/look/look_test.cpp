#include "look/column_sorter.h"
#include "look/form.h"
#include "support/fixture.h"

#include <QtTest/qtestmouse.h>

namespace tests {
namespace {

using Look = Fixture;

class SampleForm : public Form {
public:
    explicit SampleForm(TLSOwner* owner)
        : Form(owner, {.className = "SampleForm", .icon = "document-new", .mainWindow = true, .rectSection = "SAMPLE"})
    {
        QPushButton* btnHide = NewButton("btnHide", "Hide for a moment");
        SetContent(Row({btnHide}));
        SetTitle(TitleWithRights("Sample"));
        OnClick(btnHide, [this] {
            hide();
            tmrShow.Start();
        });
    }

    void OnShown() override { BorrowOwnerWindows(true); }
    bool OnClosing() override { return refusals-- <= 0; }

    int refusals = 0;
    Timer tmrShow{20ms, [this] { Show(); }, Timer::Fires::Once};
};

TEST_F(Look, TheDesignModeComesFromTheUserElseTheMachine)
{
    TKorvexReg::ZEZSetRegVal(&owner, Hive::Machine, "", "GUIDESIGN", "4");
    EXPECT_EQ(QEXGUIDesign(&owner).LSGetCurrentDesignMode(), 4);
    EXPECT_EQ(Stored(Hive::User, "", "GUIDESIGN"), "4");
    TKorvexReg::ZEZSetRegVal(&owner, Hive::User, "", "GUIDESIGN", "20");
    EXPECT_EQ(QEXGUIDesign(&owner).LSGetCurrentDesignMode(), 8);
}

TEST_F(Look, OnlyTheOldDesignIgnoresAColour)
{
    QFrame panel;
    const QPalette before = panel.palette();
    EXPECT_TRUE(QEXGUIDesign(&owner, QEXGUIDesign::kOld).LSGetGUIDesign(&panel, Qt::black));
    EXPECT_EQ(panel.palette(), before);
    QEXGUIDesign(&owner, QEXGUIDesign::kBright).LSGetGUIDesign(&panel, Qt::black);
    EXPECT_EQ(panel.palette().color(QPalette::Window), Qt::black);
    EXPECT_EQ(panel.palette().color(QPalette::WindowText), Qt::white);
}

TEST_F(Look, AFormOutlivesHidingAndRefusalAndGivesTheOwnersWindowsBack)
{
    const auto callers = reinterpret_cast<HWND>(0x4711);
    owner.hOwnerWnd = callers;
    owner.bPortable = true;
    SampleForm form(&owner);
    form.refusals = 1;
    Run([&] { form.ShowDialog(); },
        [&](User& user) {
            user.Press("btnHide");
            user.Await("SampleForm");
            EXPECT_EQ(user.Title(), "Sample (ADMIN-MOBILE)");
            EXPECT_EQ(owner.hAltGaugeWnd, form.Handle());
            user.CloseWindow();
            EXPECT_TRUE(user.Sees("SampleForm"));
            user.Key(Qt::Key_Escape);
        });
    EXPECT_EQ(owner.hOwnerWnd, callers);
    EXPECT_EQ(owner.hAltGaugeWnd, nullptr);
    EXPECT_EQ(owner.hGaugeWnd, nullptr);
}

TEST_F(Look, AFormIsDraggedByItsHeaderAndKeepsItsRectangle)
{
    TKorvexReg::ZEZSetWindowsRect(&owner, "SAMPLE", {100, 50, 500, 300});
    Run([&] { SampleForm(&owner).ShowDialog(); },
        [](User& user) {
            user.With<QWidget>("pnlInfoHeader", [](QWidget& header) {
                QTest::mousePress(&header, Qt::LeftButton, {}, {60, 10});
                QTest::mouseMove(&header, {90, 30});
                QTest::mouseRelease(&header, Qt::LeftButton);
            });
            user.Press("btnClose");
        });
    EXPECT_THAT(*TKorvexReg::ZEZGetWindowsRect(&owner, "SAMPLE"), testing::FieldsAre(130, 70, 500, 300));
}

TEST_F(Look, TheFirstClickSortsTheLargestFirstAndKeepsTheSelection)
{
    using enum ListViewItemComparer::Kind;
    ListView list("list", "List", {{"Name"}, {"Number"}, {"Date"}});
    list.Add({"b", "9", "2024-01-02 00:00:00"});
    list.Select(&list.Add({"A", "10", "no date"}));
    list.Add({"c", "2", "2023-12-31 23:59:59"});
    SortOnColumnClick(list, {Text, Number, Date});

    const auto afterClickOn = [&](int column) {
        list.onColumnClick(column);
        return list.At(0)->Text() + list.At(1)->Text() + list.At(2)->Text();
    };
    EXPECT_EQ(afterClickOn(1), "Abc");
    EXPECT_EQ(afterClickOn(2), "Acb");
    EXPECT_EQ(afterClickOn(0), "cbA");
    EXPECT_EQ(list.SelectedItem(), list.At(2));
}

} // namespace
} // namespace tests

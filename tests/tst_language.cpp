// One language and one direction, whatever the user's locale: Qt's own buttons, menus and
// dialogs speak Russian as the window does, and the window is laid out left to right. CTest
// runs this under he_IL.UTF-8, which would bring Hebrew texts and a mirrored window, and under
// C.UTF-8 with Qt's -reverse, which would bring English texts and a mirrored window.
#include "Application.h"
#include "Main.h"
#include "ModalHelper.h"
#include "SaveTo.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

class TestLanguage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TMainForm> form;

private slots:
    void init();
    void cleanup();
    void yearBoxContextMenu();
    void fileDialog();
    void leftToRight();
};

void TestLanguage::init()
{
    form = std::make_unique<TMainForm>(QDate(2001, 1, 15));
    MainForm = form.get();
    QVERIFY(showActive(form.get()));
}

void TestLanguage::cleanup()
{
    form.reset();
    MainForm = nullptr;
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!QApplication::activePopupWidget());
}

void TestLanguage::yearBoxContextMenu()
{
    QStringList texts;
    QTimer timer;
    connect(&timer, &QTimer::timeout, &timer, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        timer.stop();
        for (const QAction* action : menu->actions()) {
            if (!action->isSeparator())
                texts << action->text().section(u'\t', 0, 0);
        }
        menu->close();
    });
    timer.start(10);
    // A right-click through the window, where Qt turns it into a context-menu request.
    QTest::mouseClick(form->windowHandle(), Qt::RightButton, {},
        form->edYear->mapTo(form.get(), form->edYear->rect().center()));
    QTRY_VERIFY(!texts.isEmpty());
    QCOMPARE(texts,
        (QStringList { u"&Отменить действие"_s, u"&Повторить действие"_s, u"&Вырезать"_s,
            u"&Копировать"_s, u"В&ставить"_s, u"Удалить"_s, u"Выделить всё"_s }));
}

void TestLanguage::fileDialog()
{
    // Its Save and Cancel are Qt's standard buttons, as the message boxes' OK is (which
    // Qt's Russian leaves "OK").
    QString fileName, save, cancel;
    answerModal<TSaveToForm>([&](TSaveToForm* dialog) {
        answerModal<QFileDialog>([&](QFileDialog* files) {
            fileName = files->findChild<QLabel*>(u"fileNameLabel"_s)->text();
            const auto* buttons = files->findChild<QDialogButtonBox*>(u"buttonBox"_s);
            save = buttons->button(QDialogButtonBox::Save)->text();
            cancel = buttons->button(QDialogButtonBox::Cancel)->text();
            files->reject();
        });
        QTest::mouseClick(dialog->btnSave, Qt::LeftButton);
        dialog->reject();
    });
    QTest::mouseClick(form->btnSaveTo, Qt::LeftButton);
    QCOMPARE(fileName, u"&Имя файла:"_s);
    QCOMPARE(save, u"&Сохранить"_s);
    QCOMPARE(cancel, u"Отмена"_s);
}

void TestLanguage::leftToRight()
{
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    QCOMPARE(form->layoutDirection(), Qt::LeftToRight);
    for (const QWidget* control : form->findChildren<QWidget*>())
        QVERIFY2(control->layoutDirection() == Qt::LeftToRight, qPrintable(control->objectName()));
    // The month list stands left of the year box on the screen, as the window is designed.
    const int monthRight = form->ComboMonth->mapToGlobal(form->ComboMonth->rect().topRight()).x();
    const int yearLeft = form->edYear->mapToGlobal(QPoint(0, 0)).x();
    QVERIFY2(monthRight < yearLeft, qPrintable(u"%1 %2"_s.arg(monthRight).arg(yearLeft)));
    QCOMPARE(form->ComboMonth->geometry().topLeft(), QPoint(5, 5));
    QCOMPARE(form->edYear->geometry().topLeft(), QPoint(106, 5));
}

int main(int argc, char* argv[])
{
    platform::TApplication app(argc, argv);
    TestLanguage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_language.moc"

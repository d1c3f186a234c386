#pragma once

#include <QCursor>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "core/pointervalue.h"

class DeckOptionsStore;
class Dialogs;
class EdgeLayout;
class FileSystem;
class Form1FolderImportHost;
class Form1InsertionHost;
class InsertionEngine;
class ListMenu;
class ListReorderView;
class PictureList;
class PictureListView;
class ProgressBar;
class QCheckBox;
class QGroupBox;
class QMimeData;
class QPushButton;
class QRadioButton;
class Reorder;
class Samples;
class SettingsStore;

namespace Automation {
class Server;
}

// The main window: the picture list, the placement options, the command
// buttons and the progress bar, laid out in twips figures at the size it
// opens at; it grows from there, never smaller. Its widgets carry the names
// of their controls ("ListView1", "PushButton2", "Option3", "Check1",
// "ProgressBar1"); the picture list model is "PictureList".
class Form1 : public QWidget
{
    Q_OBJECT

public:
    // What the window works with, built by main (tests pass fakes).
    struct Services
    {
        Dialogs& dialogs;
        SettingsStore& settings;
        FileSystem& fileSystem;
        // The presentation application.
        Automation::Server& server;
        // The folder holding the program and its files ("HAND-M.CUR", "x/o.cjs",
        // "Samples"), without a trailing separator.
        QString programFolder;
        // Ends the program at once, before the event loop runs as well as
        // inside it; no handler runs after it. main passes the program's end,
        // tests one that records the call.
        std::function<void()> endProgram;
    };

    static constexpr int TwipsPerPixel = 15;
    static constexpr int twips(int value) { return value / TwipsPerPixel; }

    explicit Form1(const Services& services, QWidget* parent = nullptr);
    ~Form1() override;

    // The start-up sequence; runs before the window is shown.
    void Form_Load();
    // What the start-up leaves until the window shows, so that it opens
    // sooner: the presentation application's backend loads. When it does
    // not, the not-installed message shows and the program ends, as when the
    // start-up finds the application missing.
    void FinishStartUp();
    // Runs FinishStartUp at the first turn of the event loop after the
    // window's first paint: the window's picture goes out before the backend
    // loads, so the window appears sooner.
    void FinishStartUpAfterFirstPaint();
    // Ends the program at once through Services::endProgram; nothing is saved.
    void Form_Unload();

    void PushButton1_Click(); // "Add Image File(s)"
    void PushButton2_Click(); // "Start Inserting Images"
    void PushButton3_Click(); // "Move Up"
    void PushButton4_Click(); // "Add All Image Files In Folder"
    void PushButton5_Click(); // "Move Down"
    void PushButton6_Click(); // "Clear List"
    void PushButton7_Click(); // "Load Sample/Example Files"
    // "Slide show and captions…": its dialog, whose options are stored on OK.
    void DeckButton_Click();

    // Delete key or double-click on the list.
    void RemoveSelectedEntry();

    // The list's mouse events that drag an entry; positions are in the list's
    // own mouse coordinates.
    void ListView1_ItemClick();
    void ListView1_MouseDown();
    void ListView1_MouseMove(const QPoint& position);
    void ListView1_MouseUp();
    // Drag over the list: true when the data can be dropped (it lists local
    // files). Drop: every listed file and folder is added.
    bool ListView1_OLEDragOver(const QMimeData* dragged);
    void ListView1_OLEDragDrop(const QMimeData* dropped);

    // The window pointer; 11 (busy) is also the busy flag.
    int MousePointer() const { return m_pointer; }
    void SetMousePointer(int value);
    bool isBusy() const { return m_pointer == BusyPointer; }

    // True from the start to the end of an insertion run.
    bool InsertRunning() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void buildListView();
    void buildListMenu();
    void buildLayout();
    void buildOptions();
    // A check box of the options frame at `top` (twips), remembered as `key`.
    QCheckBox* rememberedCheck(const QString& caption,
                               const QString& name,
                               int top,
                               const QString& key);
    void buildButtons();
    // The options frame's "Slide show and captions…" button, which shows
    // what they are set to.
    void buildDeckButton();
    void showDeckOptions();
    void ApplySkin();
    void SetApplicationTitle();
    // Start-up steps 108 and 132; they take effect as the sample pictures and
    // the presentation connection land.
    void BuildSampleList();
    void CheckPowerPointInstalled();
    // The sample pictures, scrambling their list with the window's events
    // running once per byte.
    Samples samples();
    // The options frame with the controls in it.
    QList<QWidget*> optionsFrame() const;
    void applyBackground(const QColor& color);
    QRadioButton* option(int number) const;
    QPushButton* pushButton(int number) const;
    Dialogs& dialogs() { return m_services.dialogs; }
    SettingsStore& settings() { return m_services.settings; }
    FileSystem& fileSystem() { return m_services.fileSystem; }
    const QString& programFolder() const { return m_services.programFolder; }

    Services m_services;
    PictureList* m_list = nullptr;
    PictureListView* m_listView = nullptr;
    QGroupBox* m_frame = nullptr;
    QRadioButton* m_options[3] = {};
    QCheckBox* m_fitCheck = nullptr;
    QCheckBox* m_reduceCheck = nullptr;
    QCheckBox* m_captionCheck = nullptr;
    QPushButton* m_deckButton = nullptr;
    std::unique_ptr<DeckOptionsStore> m_deckOptions;
    QPushButton* m_buttons[7] = {};
    ProgressBar* m_progressBar = nullptr;
    std::unique_ptr<ListReorderView> m_reorderView;
    std::unique_ptr<Reorder> m_reorder;
    std::unique_ptr<ListMenu> m_listMenu;
    std::unique_ptr<EdgeLayout> m_layout;
    std::unique_ptr<Form1InsertionHost> m_insertionHost;
    std::unique_ptr<InsertionEngine> m_engine;
    std::optional<QCursor> m_mouseIcon; // "HAND-M.CUR" when it loaded
    int m_pointer = DefaultPointer;
    bool m_finishAfterPaint = false;
};

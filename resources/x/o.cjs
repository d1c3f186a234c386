/* Varnello skin: a calm, light Qt style sheet.
   Loaded at start-up from x/o.cjs beside the program when the file exists.
   Fonts are left to the window; this only sets colours, borders and spacing,
   and every control keeps dark text on a light ground. */

QWidget#Form1 {
    background-color: #eef1f5;
}

QToolTip {
    color: #1f2933;
    background-color: #fffdf2;
    border: 1px solid #c9c2a0;
    padding: 4px;
}

/* Push buttons */
QPushButton {
    color: #1f2933;
    background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #e4e9f0);
    border: 1px solid #a9b4c2;
    border-radius: 5px;
    padding: 3px 4px;
}
QPushButton:hover {
    background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #d8e6f8);
    border-color: #4a7fc1;
}
QPushButton:pressed {
    background-color: #c9dbf3;
    border-color: #3a6aa8;
}
QPushButton:focus {
    border: 2px solid #4a7fc1;
}
QPushButton:disabled {
    color: #8a96a3;
    background-color: #eceff3;
    border-color: #c8d0da;
}

/* The frame round the placement options */
QGroupBox {
    background-color: #eef1f5;
    border: 1px solid #b8c2ce;
    border-radius: 6px;
    margin-top: 10px;
}
QGroupBox::title {
    subcontrol-origin: margin;
    subcontrol-position: top left;
    left: 10px;
    padding: 0 4px;
    color: #2c3e57;
    background-color: #eef1f5;
}

/* Option buttons and check boxes */
QRadioButton, QCheckBox {
    color: #1f2933;
    background-color: transparent;
    spacing: 6px;
}
QRadioButton::indicator {
    width: 13px;
    height: 13px;
    border-radius: 7px;
    border: 1px solid #7d8a99;
    background-color: #ffffff;
}
QRadioButton::indicator:hover {
    border-color: #4a7fc1;
}
QRadioButton::indicator:checked {
    border: 1px solid #3a6aa8;
    background-color: qradialgradient(cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5,
                                      stop:0 #3a6aa8, stop:0.45 #3a6aa8,
                                      stop:0.55 #ffffff, stop:1 #ffffff);
}
QCheckBox::indicator {
    width: 13px;
    height: 13px;
    border-radius: 2px;
    border: 1px solid #7d8a99;
    background-color: #ffffff;
}
QCheckBox::indicator:hover {
    border-color: #4a7fc1;
}
QCheckBox::indicator:checked {
    border: 1px solid #3a6aa8;
    background-color: qlineargradient(x1:0, y1:0, x2:1, y2:1,
                                      stop:0 #3a6aa8, stop:1 #2f5a91);
}
/* An option that counts only with another one reads as off while that is off. */
QCheckBox:disabled {
    color: #9aa5b1;
}
QCheckBox::indicator:disabled {
    border-color: #c3cad3;
    background-color: #eef1f5;
}

QLabel {
    color: #1f2933;
    background-color: transparent;
}

/* Progress bar: the text stays readable over both parts */
QProgressBar {
    color: #1f2933;
    background-color: #ffffff;
    border: 1px solid #a9b4c2;
    border-radius: 5px;
    text-align: center;
}
QProgressBar::chunk {
    background-color: #9cc3ee;
    border-radius: 4px;
}

/* The picture list and its header */
QTreeView, QListView, QTableView {
    color: #1f2933;
    background-color: #ffffff;
    alternate-background-color: #f5f8fb;
    border: 1px solid #a9b4c2;
    border-radius: 4px;
    selection-color: #ffffff;
    selection-background-color: #3a6aa8;
}
QTreeView::item, QListView::item {
    padding: 1px 2px;
}
QTreeView::item:hover, QListView::item:hover {
    background-color: #e3edf9;
    color: #1f2933;
}
QTreeView::item:selected, QListView::item:selected {
    background-color: #3a6aa8;
    color: #ffffff;
}
QTreeView::item:selected:!active, QListView::item:selected:!active {
    background-color: #c9d8ec;
    color: #1f2933;
}
QHeaderView::section {
    color: #2c3e57;
    background-color: #e4e9f0;
    border: none;
    border-right: 1px solid #b8c2ce;
    border-bottom: 1px solid #b8c2ce;
    padding: 3px 6px;
}

/* Scroll bars that match the list */
QScrollBar:vertical {
    background: #f0f3f7;
    width: 12px;
    margin: 0;
}
QScrollBar:horizontal {
    background: #f0f3f7;
    height: 12px;
    margin: 0;
}
QScrollBar::handle:vertical, QScrollBar::handle:horizontal {
    background: #b7c3d2;
    border-radius: 4px;
    min-height: 24px;
    min-width: 24px;
    margin: 2px;
}
QScrollBar::handle:hover {
    background: #8fa1b7;
}
QScrollBar::add-line, QScrollBar::sub-line {
    width: 0;
    height: 0;
}
QScrollBar::add-page, QScrollBar::sub-page {
    background: none;
}

/* Message boxes and prompts shown over the window */
QMessageBox, QInputDialog, QDialog {
    background-color: #f7f9fb;
}
QLineEdit {
    color: #1f2933;
    background-color: #ffffff;
    border: 1px solid #a9b4c2;
    border-radius: 4px;
    padding: 2px 4px;
    selection-background-color: #3a6aa8;
    selection-color: #ffffff;
}
QLineEdit:focus {
    border-color: #4a7fc1;
}

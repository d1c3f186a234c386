/*
 * Implements Dialogs with Qt's modal boxes parented to the owner widget; a box given an empty
 * caption takes the stored application title instead, and input keeps whether its box was
 * cancelled for lastInputCancelled to tell afterwards.
 */
#pragma once

#include "platform/dialogs.h"

#include <QPointer>
#include <QWidget>

// The dialog layer over Qt's own boxes, owned by the main window.
class QtDialogs : public Dialogs
{
public:
    explicit QtDialogs(QWidget* owner = nullptr) : m_owner(owner) {}

    void setOwner(QWidget* owner) { m_owner = owner; }

    Answer message(const QString& text,
                   const QString& caption,
                   Buttons buttons,
                   Icon icon) override;
    QString input(const QString& prompt,
                  const QString& caption,
                  const QString& defaultAnswer) override;
    bool lastInputCancelled() const override { return m_lastInputCancelled; }
    OpenFilesAnswer openFiles(const OpenFilesRequest& request) override;
    QString pickFolder(const QString& title, const QString& startFolder) override;
    bool exec(QDialog& dialog) override;
    void openFolder(const QString& path) override;
    void setApplicationTitle(const QString& title) override { m_title = title; }
    QString applicationTitle() const override { return m_title; }

private:
    QString captionOr(const QString& caption) const
    {
        return caption.isEmpty() ? m_title : caption;
    }

    // A QPointer reads as null once the widget is destroyed, and boxes then open without a parent.
    QPointer<QWidget> m_owner;
    QString m_title;
    bool m_lastInputCancelled = false;
};

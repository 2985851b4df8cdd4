#pragma once
// The drive list and folder list under the database path box: picking a
// drive moves the folder list to that drive; picking a folder puts its path
// into the box; a double click opens the folder.
#include <QObject>
#include <QString>
#include <functional>

class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

class FolderLists : public QObject {
public:
    // canPick tells whether the path box may be changed now.
    FolderLists(QComboBox* drives, QListWidget* folders, QLineEdit* pathBox, std::function<bool()> canPick);

    // The folder the list shows.
    QString folder() const { return m_folder; }
    void showFolder(const QString& path);
    // The drive (mount point) a path lies on.
    QString driveOf(const QString& path) const;

private:
    void fillDrives();
    void pick(QListWidgetItem* item);
    void open(QListWidgetItem* item);

    QComboBox* m_drives;
    QListWidget* m_folders;
    QLineEdit* m_path;
    std::function<bool()> m_canPick;
    QString m_folder;
};

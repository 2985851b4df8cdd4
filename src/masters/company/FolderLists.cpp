/*
 * Keeps a drive box, a folder list and a path box in step. showFolder does the moving: it lists
 * the subfolders of a folder, selects the drive it lies on and records it in m_folder. Each list
 * item carries its full path under kPathRole, which pick copies to the path box and open also
 * passes to showFolder. The user's clicks work only while m_canPick returns true.
 */
#include "FolderLists.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QStorageInfo>

namespace {
const int kPathRole = Qt::UserRole;
} // namespace

FolderLists::FolderLists(QComboBox* drives, QListWidget* folders, QLineEdit* pathBox, std::function<bool()> canPick)
    : QObject(folders), m_drives(drives), m_folders(folders), m_path(pathBox), m_canPick(std::move(canPick))
{
    fillDrives();
    // activated comes only from the user's choice, not from setCurrentIndex, so showFolder can
    // select a drive without being called again.
    connect(m_drives, &QComboBox::activated, this, [this](int i) {
        if (i >= 0 && m_canPick())
            showFolder(m_drives->itemText(i));
    });
    connect(m_folders, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) { pick(it); });
    connect(m_folders, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* it) { open(it); });
    showFolder(QDir::homePath());
}

void FolderLists::fillDrives()
{
    QStringList roots;
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes())
        if (s.isValid() && s.isReady() && !roots.contains(s.rootPath()))
            roots << s.rootPath();
    // Adds roots the volume list did not give, without repeating one.
    for (const QFileInfo& d : QDir::drives())
        if (!roots.contains(d.absoluteFilePath()))
            roots << d.absoluteFilePath();
    roots.sort();
    m_drives->addItems(roots);
}

QString FolderLists::driveOf(const QString& path) const
{
    QString best;
    for (int i = 0; i < m_drives->count(); ++i) {
        const QString root = m_drives->itemText(i);
        // The longest matching root wins: with "/" and "/home" both listed, "/home/u" gives
        // "/home".
        if (path.startsWith(root) && root.size() > best.size())
            best = root;
    }
    return best;
}

void FolderLists::showFolder(const QString& path)
{
    QDir dir(path);
    // A folder that does not exist leaves the list, the drive and m_folder as they were.
    if (!dir.exists())
        return;
    m_folder = dir.absolutePath();
    m_drives->setCurrentIndex(m_drives->findText(driveOf(m_folder)));
    m_folders->clear();
    if (!dir.isRoot()) {
        auto* up = new QListWidgetItem(QStringLiteral(".."), m_folders);
        // The parent's path: for "/home/u" the ".." item holds "/home".
        up->setData(kPathRole, QFileInfo(m_folder).absolutePath());
    }
    for (const QFileInfo& f : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* it = new QListWidgetItem(f.fileName(), m_folders);
        it->setData(kPathRole, f.absoluteFilePath());
    }
}

void FolderLists::pick(QListWidgetItem* item)
{
    if (item && m_canPick())
        m_path->setText(QDir::toNativeSeparators(item->data(kPathRole).toString()));
}

void FolderLists::open(QListWidgetItem* item)
{
    if (!item || !m_canPick())
        return;
    // The path is taken before showFolder, whose clear() deletes the item.
    pick(item);
    showFolder(item->data(kPathRole).toString());
}

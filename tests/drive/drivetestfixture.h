/*
 * Builds small entry trees in memory from text, turns trees and change lists back into string
 * lists, and writes files to disk. makeTree gives a test its input while dump and records flatten
 * the outcome, so tests compare strings that print well on failure instead of walking pointers.
 * NoReadOverride stands apart: it changes the rights of the calling thread for the length of a
 * scope.
 */
#pragma once

// Small trees written as text, folders ending in "/", files as "path=checksum" (checksum "c"
// when omitted); listed in children order, parents before their children.
#include <QDir>
#include <QFile>
#include <QStringList>

#include <algorithm>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "drive/fsscanner.h"
#include "drive/orvfsentry.h"

namespace drive_test {

inline OrvFsEntry* makeTree(const QString& rootName, const QStringList& items)
{
    auto* root = new OrvFsEntry;
    root->name = rootName.toUtf8();
    for (const QString& item : items) {
        const bool folder = item.endsWith(QLatin1Char('/'));
        // "a/x=1" gives the path "a/x" and "a/" gives "a"; the parent is then looked up by full
        // name, "/r/a" for the first under a root "/r".
        QString path = folder ? item.chopped(1) : item.section(QLatin1Char('='), 0, 0);
        const int slash = path.lastIndexOf(QLatin1Char('/'));
        OrvFsEntry* parent = slash < 0 ? root
                                       : FsScanner::findEntry(root, rootName + QLatin1Char('/') + path.left(slash));
        if (!parent)
            qFatal("no parent for %s", qPrintable(item));
        auto* entry = new OrvFsEntry;
        entry->name = path.mid(slash + 1).toUtf8();
        // A folder keeps an empty checksum; "x=" gives a file an empty one too.
        if (!folder)
            entry->checksum = item.contains(QLatin1Char('=')) ? item.section(QLatin1Char('='), 1).toUtf8()
                                                              : QByteArray("c");
        entry->parent = parent;
        parent->children.append(entry);
    }
    return root;
}

// Every entry below the root as "full name=checksum", sorted by full name.
inline QStringList dump(const OrvFsEntry* root)
{
    QStringList out;
    QVector<const OrvFsEntry*> stack{root};
    while (!stack.isEmpty()) {
        const OrvFsEntry* e = stack.takeLast();
        if (e != root)
            out << QString::fromUtf8(e->getFullName() + '=' + e->checksum);
        for (const OrvFsEntry* c : e->children) {
            // Checked on each dump because getFullName depends on the parent links.
            if (c->parent != e)
                qFatal("broken parent link at %s", c->name.constData());
            stack.append(c);
        }
    }
    // Compares names without the checksum: '=' sorts after '/', so whole lines would put
    // "/r/a/n=5" before "/r/a=".
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) {
        return a.section(QLatin1Char('='), 0, 0) < b.section(QLatin1Char('='), 0, 0);
    });
    return out;
}

// Keeps the order of the change list, so expected lists pin the order of records too.
inline QStringList records(const OrvFsChangeList& changes)
{
    static const char* kinds[] = {"C", "M", "R", "N"};
    QStringList out;
    for (const OrvFsChange& c : changes)
        out << QStringLiteral("%1 %2").arg(QLatin1String(kinds[c.getType() & 3]), c.getPath());
    return out;
}

// Makes missing parent folders and replaces old content. The file is closed on return, so its data
// is out before the caller goes on.
inline bool writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// Drops the calling thread's right to read past file permissions while it lives, so
// permission cases run under root too.
class NoReadOverride
{
public:
    NoReadOverride()
    {
        // Version 3 splits the capability sets over two structs, hence the arrays of two; pid 0
        // means the calling thread.
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        // Only the effective set is lowered. The permitted set keeps both bits, which lets the
        // destructor raise them again.
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        // Stays false when either call fails, and the destructor then restores nothing.
        m_active = syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~NoReadOverride()
    {
        if (m_active)
            syscall(SYS_capset, &m_header, m_saved);
    }

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_active = false;
};

} // namespace drive_test

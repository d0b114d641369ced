#include "drive/orvfsentry.h"

#include <QStack>

OrvFsEntry::~OrvFsEntry()
{
    while (!children.isEmpty())
        delete children.takeLast();
}

QByteArray OrvFsEntry::getFullName() const
{
    QVector<const OrvFsEntry*> chain;
    for (const OrvFsEntry* e = this; e; e = e->parent)
        chain.append(e);
    QByteArray full;
    for (int i = chain.size() - 1; i >= 0; --i) {
        const QByteArray& n = chain.at(i)->name;
        const int nul = n.indexOf('\0');
        if (i != chain.size() - 1)
            full.append('/');
        full.append(nul < 0 ? n : n.left(nul));
    }
    return full;
}

OrvFsEntry* OrvFsEntry::copy(OrvFsEntry* source)
{
    if (!source)
        return nullptr;
    auto* root = new OrvFsEntry;
    root->name = source->name;
    root->checksum = source->checksum;
    QStack<OrvFsEntry*> sources;
    QStack<OrvFsEntry*> copies;
    sources.push(source);
    copies.push(root);
    while (!sources.isEmpty()) {
        OrvFsEntry* from = sources.pop();
        OrvFsEntry* to = copies.pop();
        for (OrvFsEntry* child : qAsConst(from->children)) {
            auto* c = new OrvFsEntry;
            c->name = child->name;
            c->checksum = child->checksum;
            c->parent = to;
            to->children.append(c);
            sources.push(child);
            copies.push(c);
        }
    }
    return root;
}

#pragma once

#include <QByteArray>
#include <QString>

class OrvFormBody;
namespace httplib {
struct Request;
}

// What the real back end refuses whatever the operation: header values that are not UTF-8, and
// item names (abs_file_name, abs_item_name, parent_directory, directory; alone or inside a batch)
// with a NUL, a ".." segment or an empty part between two slashes ("a//b"). Form values that are
// not UTF-8 are refused by OrvFormBody itself.
namespace OrvDoubleRequestCheck {

bool isAscii(const QByteArray& bytes);
bool isUtf8(const QByteArray& bytes);
// Empty when the name may be used, else why not.
QString nameProblem(const QString& name);
// Empty when the request may go on, else why it is refused.
QString problem(const httplib::Request& req, const OrvFormBody& form);

} // namespace OrvDoubleRequestCheck

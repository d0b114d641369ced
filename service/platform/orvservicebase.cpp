#include "platform/orvservicebase.h"

OrvServiceBase::OrvServiceBase(int argc, char** argv, const QString& name)
    : m_name(name)
{
    for (int i = 0; i < argc; ++i)
        m_arguments << QString::fromLocal8Bit(argv[i]);
}

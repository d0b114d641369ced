#include "orvjobs/iorvjobsui.h"

IOrvJobsUi::~IOrvJobsUi() = default;

/*
 * Defines the virtual destructor of the model factory out of line.
 */
#include "orvjobs/ijobsmodelfactory.h"

IJobsModelFactory::~IJobsModelFactory() = default;

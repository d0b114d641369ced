/*
 * Defines the virtual destructor of the list-model interface out of line.
 */
#include "orvjobs/ijobsmodel.h"

IJobsModel::~IJobsModel() = default;

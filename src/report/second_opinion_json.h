#pragma once
// The second opinion as the `second_opinion` member of the JSON document:
// each value beside the report's, with the difference in per cent (the
// report's value against the second opinion). Names carry their units.

#include "common/second_opinion.h"
#include "report/json_view.h"

namespace tavro::report {

Json SecondOpinionJson(const SecondOpinion& opinion);

}  // namespace tavro::report

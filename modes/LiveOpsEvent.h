#pragma once
// One event of the live-ops document, every member as the server wrote it
// (a member the server left out is empty text). Dates are "dd/MM/yyyy".

#include <string>

namespace busrun {

struct LiveOpsEvent {
    std::string Actual_event;
    std::string Event_start_date;
    std::string Event_end_date;
    std::string Event_step1_gold_reward;
    std::string Event_step2_gold_reward;
    std::string Event_step3_skin_reward;
    std::string Step_1_needed_currency_event;
    std::string Step_2_needed_currency_event;
    std::string Step_3_needed_currency_event;
    std::string Event_title;
    std::string Event_currency_reward_value1;
    std::string Event_currency_reward_value2;
    std::string Event_skin_img;
};

}  // namespace busrun

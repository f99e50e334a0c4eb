/*
 * Builds a command's plan by appending steps and returning the same plan, so calls chain and the
 * steps keep call order. Nothing is written to a segment here. A step holds the address of the
 * field passed in, so that field must outlive the plan.
 */
#include "core/WritePlan.h"

WritePlan &WritePlan::byte(const Layout::Field &field, std::uint8_t value)
{
    steps.append(Step { Kind::Byte, &field, QByteArray(1, static_cast<char>(value)), 0 });
    return *this;
}

WritePlan &WritePlan::text(const Layout::Field &field, const QByteArray &text)
{
    steps.append(Step { Kind::Text, &field, text, 0 });
    return *this;
}

WritePlan &WritePlan::bytes(const Layout::Field &field, const QByteArray &bytes)
{
    // The cut to the field's width happens here, while text() keeps its value whole in the step.
    steps.append(Step { Kind::Bytes, &field, bytes.left(field.width), 0 });
    return *this;
}

WritePlan &WritePlan::flag(const Layout::Field &flag, char value)
{
    steps.append(Step { Kind::Flag, &flag, QByteArray(1, value), 0 });
    return *this;
}

WritePlan &WritePlan::pause(int ms)
{
    steps.append(Step { Kind::Pause, nullptr, QByteArray(), ms });
    return *this;
}

WritePlan &WritePlan::print(const QByteArray &line)
{
    steps.append(Step { Kind::Print, nullptr, line, 0 });
    return *this;
}

WritePlan &WritePlan::change(ChangeGroups::Group group)
{
    const ChangeGroups::Row &row = ChangeGroups::row(group);
    // The group's row must name a flag field, because its pointer is dereferenced unchecked.
    return flag(*row.flag, '1').flag(ChangeGroups::Summary, row.summary);
}

WritePlan &WritePlan::action(const Layout::Field &action, char value)
{
    return flag(action, value).flag(Layout::ActionSummary, '1');
}

WritePlan WritePlan::none(bool answer)
{
    WritePlan plan;
    plan.result = answer;
    return plan;
}

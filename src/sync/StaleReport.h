#pragma once

#include <QString>
#include <QStringList>

struct tagSTALE_PLAN;
struct tagSTALE_RESULT;

// What the user is told of the stale files (StaleFiles.h): in the plan, before the sync starts,
// and in the report of a sync.

// The plan's lines when the stale files are to be removed: each with its size, then each
// changed one that is kept. Empty otherwise.
QStringList StaleFileLines(const tagSTALE_PLAN& stale);

// The lines PlanSummary adds when the stale files are to be removed: how many and how much is
// freed, and how many changed ones are kept. Each starts with a line break; empty otherwise.
QString StaleSummary(const tagSTALE_PLAN& stale);

// The arguments of the question asked before the stale files are removed (169): how many
// files and how much space.
QStringList StaleRemovalQuestionArgs(const tagSTALE_PLAN& stale);

// Each file the removal took, one per line ("Removed: path"), then StaleResultText: what a sync
// that stopped after removing files says it did.
QString StaleRemovedText(const tagSTALE_RESULT& result);

// How many files and folders the removal took and the space freed, then each file kept because
// it changed and each that could not be removed, one per line.
QString StaleResultText(const tagSTALE_RESULT& result);

/*
 * Default bodies for mTTask's Render and Update, each doing nothing and returning 0.
 */
#include "framework/gui.h"

int mTTask::Render() { return 0; }
int mTTask::Update() { return 0; }

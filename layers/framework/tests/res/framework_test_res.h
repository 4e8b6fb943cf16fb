/*
 * Ids of the framework test dialog and its controls, used by the tests.
 */
#pragma once
#define IDD_FRAMEWORK_TEST 1000
#define IDC_LABEL 1001
#define IDC_CODE 1002
#define IDC_ASK 1003
#define IDC_CHOOSE 1004
#define IDC_PATH 1005

<?php

/**
* @maintainer He Wei Ping [laser@zhengmai.com.cn]
*/

// Language and character set
$lang['applang'] = '简体中文（统一码）';
$lang['appcharset'] = 'gb2312';
$lang['applocale'] = 'zh_CN';
$lang['appdbencoding'] = 'EUC_CN';
$lang['applangdir'] = 'ltr';

// Basic strings
$lang['strintro'] = '迎使用 phpPgAdmin。';
$lang['strlogin'] = '登录';
$lang['strloginfailed'] = '登录失败';
$lang['strserver'] = '服务器';
$lang['strlogout'] = '注销';
$lang['strowner'] = '所属人';
$lang['straction'] = '功能';
$lang['stractions'] = '功能';
$lang['strname'] = '名字';
$lang['strdefinition'] = '定义';
$lang['strsequence'] = '序列';
$lang['strsequences'] = '序列';
$lang['stroperators'] = '操作';
$lang['strtypes'] = '类型';
$lang['straggregates'] = '聚集';
$lang['strproperties'] = '属性';
$lang['strbrowse'] = '浏览';
$lang['strdrop'] = '删除';
$lang['strdropped'] = '已删除';
$lang['strnull'] = '空';
$lang['strnotnull'] = '非空';
$lang['strprev'] = '上一个';
$lang['strnext'] = '下一个';
$lang['strfailed'] = '失败';
$lang['strcreate'] = '创建';
$lang['strcomment'] = '注释';
//$lang['strnext'] = 'Next';
$lang['strlength'] = '长度';
$lang['strdefault'] = '默认';
$lang['stralter'] = '更改';
$lang['strcancel'] = '取消';
$lang['strsave'] = '存储';
$lang['strinsert'] = '插入';
$lang['strselect'] = '选取';
$lang['strdelete'] = '删除';
$lang['strupdate'] = '更新';
$lang['strreferences'] = '参考';
$lang['stryes'] = '是';
$lang['strno'] = '否';
$lang['stredit'] = '编辑';
$lang['strrows'] = '行';
$lang['strexample'] = '如：';
$lang['strback'] = '返回';
$lang['strqueryresults'] = '查寻结果';
$lang['strshow'] = '显示';
$lang['strempty'] = '空';
$lang['strlanguage'] = '语言';

// Error handling
$lang['strbadconfig'] = '您的 config.inc.php 已失效。您需要自行通过 config.inc.php-ist 修改。';
$lang['strnotloaded'] = '您的 PHP 中没有完整的数据库支持。';
$lang['strsqlerror'] = 'SQL:错误';
$lang['strinstatement'] = 'In statement：';
$lang['strinvalidparam'] = '无效的脚本参数';
$lang['strnodata'] = '查无此行。';

// Tables
$lang['strnotables'] = '查无此表。';
$lang['strnotable'] = '查无此表。';
$lang['strtable'] = '数据表';
$lang['strtables'] = '数据表';
$lang['strtablecreated'] = '建表完成。';
$lang['strtablecreatedbad'] = '建表失败';
$lang['strtableneedsfield'] = '至少需要一个数据段。';
$lang['strinsertrow'] = '插入行';
$lang['strrowinserted'] = '插入行完成。';
$lang['strrowinsertedbad'] = '先插入行。';
$lang['streditrow'] = '更改行';
$lang['strrowupdated'] = '完成行更新。';
$lang['strrowupdatedbad'] = '更新行失败。';
$lang['strdeleterow'] = '删除行';
$lang['strconfdeleterow'] = '真的要除所有的行？';
$lang['strrowdeleted'] = '删除除行完成。';
$lang['strrowdeletedbad'] = '除行失败。';
$lang['strsaveandrepeat'] = '重复存储';
$lang['strconfemptytable'] = '真的要清空"%s"数据表？';
$lang['strtableemptied'] = '数据表清空完成。';
$lang['strtableemptiedbad'] = '数据表清空失败。';
$lang['strconfdroptable'] = '真的要删除除"%s"数据表？';
$lang['strtabledropped'] = '善除数据表完成。';
$lang['strtabledroppedbad'] = '删除数据表失败。';

// Users
$lang['struseradmin'] = '用户管理';
$lang['struser'] = '用户';
$lang['strusers'] = '用户';
$lang['strusername'] = '用名';
$lang['strpassword'] = '密码';
$lang['strsuper'] = '超级用户';
$lang['strcreatedb'] = '建库';
$lang['strexpires'] = '过期';
$lang['strnousers'] = '查无此用户';

// Groups
$lang['strgroupadmin'] = '组管理';
$lang['strgroup'] = '组';
$lang['strgroups'] = '群组';
$lang['strnogroups'] = '查无群组。';
$lang['strcreategroup'] = '创建组';
$lang['strshowallgroups'] = '显示所有群组';
$lang['strgroupneedsname'] = '你必给您组命名。';
$lang['strgroupcreated'] = '建组完成。';
$lang['strgroupcreatedbad'] = '建组失败。';
$lang['strconfdropgroup'] = '真的要删除"%s"组？';
$lang['strgroupdropped'] = '删除组完成。';
$lang['strgroupdroppedbad'] = '删除组失败。';
$lang['strmembers'] = '成员';

// Privilges
$lang['strprivileges'] = '特权';
$lang['strgrant'] = '赋予';
$lang['strrevoke'] = '撤回';

// Databases
$lang['strdatabase'] = '数据库';
$lang['strdatabases'] = '数据库';
$lang['strnodatabases'] = '查无此数据库。';

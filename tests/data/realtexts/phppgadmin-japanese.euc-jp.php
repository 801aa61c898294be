<?php

	/**
	 * Japanese language file for phpPgAdmin.
	 * @maintainer Tadashi Jokagi [elf2000@users.sourceforge.net]
	 *
	 * $Id: japanese.php,v 1.19 2007/12/27 04:08:35 xzilla Exp $
	 * EN-Revision: 1.228
	 */

	// Language and character set
	$lang['applang'] = '日本語(EUC-JP)';
	$lang['appcharset'] = 'EUC-JP';
	$lang['applocale'] = 'ja_JP';
  	$lang['appdbencoding'] = 'EUC_JP';
	$lang['applangdir'] = 'ltr';
  
	// Welcome  
	$lang['strintro'] = 'ようこそ phpPgAdmin へ。';
	$lang['strppahome'] = 'phpPgAdmin ホームページ';
	$lang['strpgsqlhome'] = 'PostgreSQL ホームページ';
	$lang['strpgsqlhome_url'] = 'http://www.postgresql.org/';
	$lang['strlocaldocs'] = 'PostgreSQL ドキュメント (ローカル)';
	$lang['strreportbug'] = 'バグレポート';
	$lang['strviewfaq'] = 'FAQ を表示する';
	$lang['strviewfaq_url'] = 'http://phppgadmin.sourceforge.net/?page=faq';
	
	// Basic strings
	$lang['strlogin'] = 'ログイン';
	$lang['strloginfailed'] = 'ログインに失敗しました';
	$lang['strlogindisallowed'] = 'ログインが許可されませんでした。';
	$lang['strserver'] = 'サーバー';
	$lang['strservers'] = 'サーバー';
	$lang['strintroduction'] = '導入';
	$lang['strhost'] = 'ホスト';
	$lang['strport'] = 'ポート';
	$lang['strlogout'] = 'ログアウト';
	$lang['strowner'] = '所有者';
	$lang['straction'] = 'アクション';
	$lang['stractions'] = '操作';
	$lang['strname'] = '名前';
	$lang['strdefinition'] = '定義';
	$lang['strproperties'] = 'プロパティ';
	$lang['strbrowse'] = '表示';
	$lang['strenable']  =  '有効';
	$lang['strdisable']  =  '無効';
	$lang['strdrop'] = '破棄';
	$lang['strdropped'] = '破棄しました。';
	$lang['strnull'] = 'NULL';
	$lang['strnotnull'] = 'NOT NULL';
	$lang['strprev'] = '前に';
	$lang['strnext'] = '次に';
	$lang['strfirst'] = '<< 最初';
	$lang['strlast'] = '最後 >>';
	$lang['strfailed'] = '失敗';
	$lang['strcreate'] = '作成';
	$lang['strcreated'] = '作成しました。';
	$lang['strcomment'] = 'コメント';
	$lang['strlength'] = '長さ';
	$lang['strdefault'] = 'デフォルト';
	$lang['stralter'] = '変更';
	$lang['strok'] = 'OK';
	$lang['strcancel'] = '取り消し';
	$lang['strac']  =  '自動補完を有効にする';
	$lang['strsave'] = '保存';
	$lang['strreset'] = 'リセット';
	$lang['strinsert'] = '挿入';
	$lang['strselect'] = '選択';
	$lang['strdelete'] = '削除';
	$lang['strupdate'] = '更新';
	$lang['strreferences'] = '参照';
	$lang['stryes'] = 'はい';
	$lang['strno'] = 'いいえ';
	$lang['strtrue'] = '真';
	$lang['strfalse'] = '偽';
	$lang['stredit'] = '編集';
	$lang['strcolumn'] = 'カラム';
	$lang['strcolumns'] = 'カラム';
	$lang['strrows'] = 'レコード';
	$lang['strrowsaff'] = '影響を受けたレコード';
	$lang['strobjects'] = 'オブジェクト';
	$lang['strback'] = '戻る';
	$lang['strqueryresults'] = 'クエリ結果';
	$lang['strshow'] = '表示';
	$lang['strempty'] = '空にする';
	$lang['strlanguage'] = '言語';
	$lang['strencoding'] = 'エンコード';
	$lang['strvalue'] = '値';
	$lang['strunique'] = 'ユニーク';
	$lang['strprimary'] = 'プライマリ';
	$lang['strexport'] = 'エクスポート';
	$lang['strimport'] = 'インポート';
	$lang['strallowednulls']  =  'NULL 文字を許可する';
	$lang['strbackslashn']  =  '\N';
	$lang['stremptystring']  =  '空の文字列/項目';
	$lang['strsql'] = 'SQL';
	$lang['stradmin'] = '管理';
	$lang['strvacuum'] = 'バキューム';
	$lang['stranalyze'] = '解析';
	$lang['strclusterindex']  =  'クラスター';
$lang['strclustered'] = 'Clustered?';
	$lang['strreindex'] = '再インデックス';
	$lang['strexecute']  =  '実行する';
	$lang['stradd'] = '追加';
	$lang['strevent'] = 'イベント';
	$lang['strwhere'] = 'Where';
	$lang['strinstead'] = '代行';
	$lang['strwhen'] = 'When';
	$lang['strformat'] = 'フォーマット';
	$lang['strdata'] = 'データ';
	$lang['strconfirm'] = '確認';
	$lang['strexpression'] = '評価式';
	$lang['strellipsis'] = '...';
	$lang['strseparator'] = ': ';
	$lang['strexpand'] = '展開';
	$lang['strcollapse'] = '閉じる';
	$lang['strfind'] = '検索';
	$lang['stroptions'] = 'オプション';
	$lang['strrefresh'] = '再表示';
	$lang['strdownload'] = 'ダウンロード';
	$lang['strdownloadgzipped'] = 'gzip で圧縮してダウンロード';
	$lang['strinfo'] = '情報';
